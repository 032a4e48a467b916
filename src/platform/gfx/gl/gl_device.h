// The OpenGL 3.3 core device: Direct3D 8's state machine kept as Direct3D
// values, turned into GL state, a cached shader per fixed-function key and a
// uniform block at draw time. Resources are in gl_objects.h, the sprite in
// gl_sprite.cpp, adapters and device creation in gl_direct3d.cpp.
#pragma once

#include <array>
#include <memory>

#include "platform/gfx/gl/gl_objects.h"
#include "platform/gfx/gl/gl_shader_cache.h"
#include "platform/gfx/gl/gl_uniforms.h"

namespace rv3::gfx::gl {

// The values of GL state that the device last set, so that unchanged state
// is not sent again. Reset() forgets them after others have used the context.
struct GlStateCache {
  bool valid = false;
  GLuint program = 0;
  GLuint drawFramebuffer = 0;
  GLuint texture = 0;
  bool depthTest = false, depthWrite = true, blend = false, cull = false;
  // ~0 is no GL enum: "not known", so the first use always sets it.
  GLenum depthFunc = ~0u, cullFace = ~0u, polygonMode = ~0u;
  GLenum blendSrc = ~0u, blendDst = ~0u, blendEquation = ~0u;
  uint32_t colorMask = 0xF;
  std::array<GLint, 4> viewport{-1, -1, -1, -1};
  float depthNear = -1, depthFar = -1;
};

class GlDevice final : public IDirect3DDevice8 {
 public:
  // Takes over a current context; fails (null) when GL objects cannot be made.
  static GlDevice* Create(SharedContext context, const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags);

  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Present(const RECT* src, const RECT* dest, HWND destWindow, const void* dirtyRegion) override;

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;

  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT SetVertexShader(DWORD fvf) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override;

  HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;

  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
  HRESULT CreateSprite(ID3DXSprite** sprite) override;

  // Backend-only operations.
  bool MakeCurrent() { return context_->MakeCurrent(); }
  void InvalidateStateCache();
  GlTexture* texture0() const { return texture_.Get(); }
  IDirect3DVertexBuffer8* stream_buffer() const { return stream_.Get(); }
  UINT stream_stride() const { return stride_; }
  DWORD fvf() const { return fvf_; }
  // Number of programs compiled so far (a warmed-up frame compiles none).
  size_t shader_compiles() const { return shaders_.compiles(); }
  const SharedContext& context() const { return context_; }
  const std::shared_ptr<GlBackBuffer>& back_buffer() const { return back_buffer_; }

 private:
  GlDevice(SharedContext context, const D3DPRESENT_PARAMETERS& params);
  ~GlDevice() override;
  bool Init();
  void SetDefaults();

  // Draw-time work, each driven by dirty flags.
  void ApplyTarget();
  void ApplyFixedState();
  void ApplyUniforms();
  void ApplyStream();
  void DrawTriangleEdges(D3DPRIMITIVETYPE type, UINT startVertex, UINT triangles);
  void ApplySampler();
  bool ApplyProgram(D3DPRIMITIVETYPE type);

  void BindDrawFramebuffer(GLuint fbo);
  void SetViewportToTarget();
  UINT TargetWidth() const;
  UINT TargetHeight() const;

  SharedContext context_;
  D3DPRESENT_PARAMETERS params_;
  std::shared_ptr<GlBackBuffer> back_buffer_;
  ComPtr<GlSurface> back_buffer_surface_;
  ComPtr<GlSurface> render_target_;  // current colour target
  bool depth_attached_ = true;       // a depth buffer is bound with the target
  GLuint target_fbo_ = 0;            // draw framebuffer for every target
  GLuint vao_ = 0;
  GLuint uniform_buffer_ = 0;
  GLuint sampler_ = 0;
  GLuint edge_buffer_ = 0;  // a wireframe's lines where ES has no fill modes
  float max_point_size_ = 1.0f;
  ShaderCache shaders_;
  GlStateCache gl_;

  // Direct3D state.
  std::array<DWORD, D3DRS_COUNT> rs_{};
  std::array<std::array<DWORD, D3DTSS_COUNT>, 8> tss_{};
  D3DMATERIAL8 material_{};
  D3DLIGHT8 light0_{};
  bool light0_enabled_ = false;
  D3DVIEWPORT8 viewport_{};
  D3DMATRIX world_{}, view_{}, projection_{};
  ComPtr<GlVertexBuffer> stream_;
  UINT stride_ = 0;
  DWORD fvf_ = 0;
  ComPtr<GlTexture> texture_;
  bool in_scene_ = false;

  // What must be sent again before the next draw.
  bool target_dirty_ = true;
  bool fixed_dirty_ = true;
  bool uniforms_dirty_ = true;
  bool stream_dirty_ = true;
  bool sampler_dirty_ = true;
  bool key_dirty_ = true;
  D3DPRIMITIVETYPE key_primitive_ = D3DPT_TRIANGLELIST;
  FfpKey key_{};
  GLuint program_ = 0;
  FfpUniforms uniforms_{};
};

}  // namespace rv3::gfx::gl
