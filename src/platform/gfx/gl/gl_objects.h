// GL-backed resources of the OpenGL device: the shared context with its pools
// of reusable GL storage, vertex buffers, textures and surfaces. Drawing and
// state live in gl_device.h.
#pragma once

#include <SDL.h>
#include "platform/gfx/gl/gl_api.h"

#include <memory>
#include <vector>

#include "platform/gfx/device.h"

namespace rv3::gfx::gl {

// GL formats of a Direct3D colour format; false for formats we do not store.
struct GlFormat {
  GLenum internalFormat = 0;
  GLenum format = 0;
  GLenum type = 0;
};
bool GlFormatOf(D3DFORMAT f, GlFormat* out);

// The context a device draws with. Resources share it so that they can give
// back their GL objects after the device itself has gone. Released
// render-target textures and vertex buffers are pooled here for reuse.
class GlContext {
 public:
  GlContext(SDL_Window* window, SDL_GLContext context)
      : window_(window), window_id_(SDL_GetWindowID(window)), context_(context) {}
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes the context current; cheap when it already is. False when that
  // is impossible (the window is gone): then no GL call may be made.
  bool MakeCurrent();
  // The window, or null once the caller has destroyed it.
  SDL_Window* window() const;

  // A texture of this size, format and level count from the pool, or 0.
  GLuint TakeRenderTexture(UINT width, UINT height, UINT levels, D3DFORMAT format);
  void GiveRenderTexture(UINT width, UINT height, UINT levels, D3DFORMAT format, GLuint name);
  GLuint TakeBuffer(UINT length);
  void GiveBuffer(UINT length, GLuint name);
  size_t pooled_textures() const { return texture_pool_.size(); }

 private:
  struct PooledTexture {
    UINT width, height, levels;
    D3DFORMAT format;
    GLuint name;
  };
  struct PooledBuffer {
    UINT length;
    GLuint name;
  };
  static constexpr size_t kTexturePoolSize = 4;
  static constexpr size_t kBufferPoolSize = 8;

  SDL_Window* window_;
  Uint32 window_id_;
  SDL_GLContext context_;
  std::vector<PooledTexture> texture_pool_;
  std::vector<PooledBuffer> buffer_pool_;
};
using SharedContext = std::shared_ptr<GlContext>;

// The device's own colour target and depth buffer, shared with the surface
// that stands for it.
struct GlBackBuffer {
  SharedContext context;
  UINT width = 0, height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  GLuint colorTexture = 0;
  GLuint depthBuffer = 0;
  GLuint readFramebuffer = 0;  // colour only: for Present and LockRect
  ~GlBackBuffer();
};

class GlVertexBuffer final : public IDirect3DVertexBuffer8 {
 public:
  GlVertexBuffer(SharedContext context, UINT length);
  HRESULT Lock(UINT offset, UINT size, uint8_t** data, DWORD flags) override;
  HRESULT Unlock() override;

  GLuint name() const { return name_; }
  UINT length() const { return length_; }

 private:
  ~GlVertexBuffer() override;

  SharedContext context_;
  UINT length_;
  GLuint name_ = 0;
  std::vector<uint8_t> shadow_;
  bool locked_ = false;
  UINT lock_offset_ = 0, lock_size_ = 0;
};

class GlTexture final : public IDirect3DTexture8 {
 public:
  // Fails (returns null) for formats without GL storage.
  static GlTexture* Create(SharedContext context, UINT width, UINT height, UINT levels, DWORD usage,
                           D3DFORMAT format, D3DPOOL pool);

  DWORD GetLevelCount() override { return levels_; }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  GLuint name() const { return name_; }
  bool is_render_target() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
  UINT LevelWidth(UINT level) const { return (width_ >> level) > 0 ? (width_ >> level) : 1; }
  UINT LevelHeight(UINT level) const { return (height_ >> level) > 0 ? (height_ >> level) : 1; }
  D3DFORMAT format() const { return format_; }

 private:
  GlTexture(SharedContext context, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
            D3DPOOL pool);
  ~GlTexture() override;

  struct LevelLock {
    bool locked = false;
    RECT rect{};
    DWORD flags = 0;
  };

  SharedContext context_;
  UINT width_, height_, levels_;
  DWORD usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  GLuint name_ = 0;
  std::vector<std::vector<uint8_t>> shadow_;  // per level, tightly packed, top row first
  std::vector<LevelLock> locks_;
};

// A surface is either the device's back buffer or one level of a texture.
class GlSurface final : public IDirect3DSurface8 {
 public:
  explicit GlSurface(std::shared_ptr<GlBackBuffer> backBuffer);
  GlSurface(GlTexture* texture, UINT level);

  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  GlBackBuffer* back_buffer() const { return back_buffer_.get(); }
  GlTexture* texture() const { return texture_.Get(); }
  UINT level() const { return level_; }
  UINT Width() const;
  UINT Height() const;

 private:
  ~GlSurface() override = default;

  std::shared_ptr<GlBackBuffer> back_buffer_;
  ComPtr<GlTexture> texture_;
  UINT level_ = 0;
  // Back-buffer lock: the rectangle's pixels, tightly packed, top row first.
  std::vector<uint8_t> lock_pixels_;
  bool locked_ = false;
  RECT lock_rect_{};
  DWORD lock_flags_ = 0;
};

// A rectangle inside width x height, or the whole of it for null; false when
// it is empty or reaches outside.
bool ResolveRect(const RECT* rect, UINT width, UINT height, RECT* out);

}  // namespace rv3::gfx::gl
