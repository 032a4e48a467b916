// The D3DX sprite drawer on the OpenGL device: each Draw is one textured
// quad of pretransformed vertices through the fixed-function emulation.
// Begin sets the states a sprite needs and End puts back what Begin changed;
// blend operation, fog and alpha test stay as the caller left them.
#include <array>
#include <cmath>
#include <cstring>

#include "platform/gfx/gl/gl_device.h"

namespace rv3::gfx::gl {
namespace {

// The quad's vertex format: a pretransformed position, one diffuse colour and one 2D texture
// coordinate, in the same order as the fields of SpriteVertex.
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
struct SpriteVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
// Seven 4-byte values give 28 bytes. The stride that Draw passes to SetStreamSource is
// sizeof(SpriteVertex), so the struct must stay in step with kSpriteFvf.
static_assert(sizeof(SpriteVertex) == 28);

// The render states Begin forces for a sprite: source-alpha blending, no culling, lighting, depth
// test or specular, solid Gouraud fill, and all four colour channels written. Begin saves each
// state into saved_states_ at the same index, and End puts it back from there.
constexpr std::array<std::pair<D3DRENDERSTATETYPE, DWORD>, 10> kSpriteStates{{
    {D3DRS_ALPHABLENDENABLE, 1},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_LIGHTING, 0},
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_COLORWRITEENABLE, 0xF},
}};

// The stage-0 states for a sprite. Colour and alpha are both texture times vertex diffuse,
// coordinates come from set 0, filtering is linear without mips, and addressing is clamped. They
// are saved and restored index by index, like kSpriteStates.
constexpr std::array<std::pair<D3DTEXTURESTAGESTATETYPE, DWORD>, 12> kSpriteStageStates{{
    {D3DTSS_COLOROP, D3DTOP_MODULATE},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {D3DTSS_TEXCOORDINDEX, 0},
    {D3DTSS_MINFILTER, D3DTEXF_LINEAR},
    {D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
    {D3DTSS_MIPFILTER, D3DTEXF_NONE},
    {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
}};

// Draw rewrites one four-vertex buffer for every quad. Begin and End must alternate; a Draw
// outside a pair makes its own pair.
class GlSprite final : public ID3DXSprite {
 public:
  // The AddRef before Attach gives device_ its own reference, so the device outlives the sprite.
  // Draw refuses to draw while quad_ is empty.
  explicit GlSprite(GlDevice* device) {
    device->AddRef();
    device_ = ComPtr<GlDevice>::Attach(device);
    device_->CreateVertexBuffer(4 * sizeof(SpriteVertex), D3DUSAGE_WRITEONLY, kSpriteFvf, D3DPOOL_DEFAULT,
                                quad_.Put());
  }

  // A second Begin without an End fails, so the saved values are never overwritten. Each state is
  // read before it is set, so saved_states_[i] holds the caller's value for kSpriteStates[i].
  HRESULT Begin() override {
    if (begun_) return D3DERR_INVALIDCALL;
    begun_ = true;
    for (size_t i = 0; i < kSpriteStates.size(); ++i) {
      device_->GetRenderState(kSpriteStates[i].first, &saved_states_[i]);
      device_->SetRenderState(kSpriteStates[i].first, kSpriteStates[i].second);
    }
    for (size_t i = 0; i < kSpriteStageStates.size(); ++i) {
      device_->GetTextureStageState(0, kSpriteStageStates[i].first, &saved_stage_states_[i]);
      device_->SetTextureStageState(0, kSpriteStageStates[i].first, kSpriteStageStates[i].second);
    }
    // The texture, stream and FVF are not changed here; Draw changes them. Begin only keeps the
    // caller's bindings, with a reference each, until End binds them again and releases them.
    saved_texture_ = device_->texture0();
    if (saved_texture_) saved_texture_->AddRef();
    saved_stream_ = device_->stream_buffer();
    if (saved_stream_) saved_stream_->AddRef();
    saved_stride_ = device_->stream_stride();
    saved_fvf_ = device_->fvf();
    return D3D_OK;
  }

  HRESULT Draw(IDirect3DTexture8* texture, const RECT* srcRect, const D3DXVECTOR2* scaling,
               const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
               D3DCOLOR color) override {
    if (!texture || !quad_) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc))) return D3DERR_INVALIDCALL;
    // With no source rectangle the whole of level 0 is used. An empty or inverted rectangle is
    // rejected before any state changes.
    RECT src =
        srcRect ? *srcRect : RECT{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
    if (src.right <= src.left || src.bottom <= src.top) return D3DERR_INVALIDCALL;
    // A Draw made without Begin wraps itself in Begin and End, so the caller's state is back in
    // place after this single quad.
    bool ownPair = !begun_;
    if (ownPair) Begin();

    // Scaled, then rotated about the centre (in scaled pixels), then moved.
    float sx = scaling ? scaling->x : 1.0f, sy = scaling ? scaling->y : 1.0f;
    float cx = rotationCenter ? rotationCenter->x : 0.0f, cy = rotationCenter ? rotationCenter->y : 0.0f;
    float tx = translation ? translation->x : 0.0f, ty = translation ? translation->y : 0.0f;
    // Each corner of the w-by-h source rectangle is scaled, moved so the centre is at the origin,
    // rotated, moved back and then translated. Example: a 32x16 source, scaling (2,1), no rotation
    // and translation (100,50) send corner (32,16) to (64,16), then to (164,66), and to
    // (163.5,65.5) after the half-pixel shift.
    float c = std::cos(rotation), s = std::sin(rotation);
    float w = static_cast<float>(src.right - src.left), h = static_cast<float>(src.bottom - src.top);
    // Texture coordinates are the rectangle's edges over the level-0 size. For example, a left
    // edge of 64 on a 256-wide texture gives u0 = 0.25.
    float u0 = static_cast<float>(src.left) / static_cast<float>(desc.Width);
    float u1 = static_cast<float>(src.right) / static_cast<float>(desc.Width);
    float v0 = static_cast<float>(src.top) / static_cast<float>(desc.Height);
    float v1 = static_cast<float>(src.bottom) / static_cast<float>(desc.Height);
    // The corners run top-left, top-right, bottom-left, bottom-right. As a triangle strip,
    // triangles (0,1,2) and (1,2,3) cover the rectangle.
    const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {0, h, u0, v1}, {w, h, u1, v1}};
    SpriteVertex verts[4];
    for (int i = 0; i < 4; ++i) {
      float x = corners[i][0] * sx - cx, y = corners[i][1] * sy - cy;
      float rx = x * c - y * s, ry = x * s + y * c;
      // Minus half a pixel: texel centres land on pixel centres.
      verts[i] = {rx + cx + tx - 0.5f, ry + cy + ty - 0.5f, 0.0f, 1.0f, color, corners[i][2], corners[i][3]};
    }
    uint8_t* data = nullptr;
    // DISCARD is used because the whole buffer is rewritten on every Draw. If Lock fails, nothing
    // is drawn and Lock's HRESULT is returned, after End for a self-made pair.
    HRESULT hr = quad_->Lock(0, sizeof verts, &data, D3DLOCK_DISCARD);
    if (SUCCEEDED(hr)) {
      std::memcpy(data, verts, sizeof verts);
      quad_->Unlock();
      // These bindings replace the caller's texture, stream and FVF. End restores them from the
      // values Begin saved.
      device_->SetTexture(0, texture);
      device_->SetStreamSource(0, quad_.Get(), sizeof(SpriteVertex));
      device_->SetVertexShader(kSpriteFvf);
      hr = device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    if (ownPair) End();
    return hr;
  }

  // End without a matching Begin fails. States are put back in the order Begin set them, then the
  // references Begin took are released. The pointers are cleared so the destructor cannot release
  // them a second time.
  HRESULT End() override {
    if (!begun_) return D3DERR_INVALIDCALL;
    begun_ = false;
    for (size_t i = 0; i < kSpriteStates.size(); ++i)
      device_->SetRenderState(kSpriteStates[i].first, saved_states_[i]);
    for (size_t i = 0; i < kSpriteStageStates.size(); ++i)
      device_->SetTextureStageState(0, kSpriteStageStates[i].first, saved_stage_states_[i]);
    device_->SetTexture(0, saved_texture_);
    device_->SetStreamSource(0, saved_stream_, saved_stride_);
    device_->SetVertexShader(saved_fvf_);
    if (saved_texture_) saved_texture_->Release();
    if (saved_stream_) saved_stream_->Release();
    saved_texture_ = nullptr;
    saved_stream_ = nullptr;
    return D3D_OK;
  }

 private:
  // The destructor is private, so the sprite is destroyed only through its own release path. It
  // drops the references still held when the sprite dies between Begin and End.
  ~GlSprite() override {
    if (saved_texture_) saved_texture_->Release();
    if (saved_stream_) saved_stream_->Release();
  }

  ComPtr<GlDevice> device_;
  ComPtr<IDirect3DVertexBuffer8> quad_;
  bool begun_ = false;
  std::array<DWORD, kSpriteStates.size()> saved_states_{};
  std::array<DWORD, kSpriteStageStates.size()> saved_stage_states_{};
  IDirect3DTexture8* saved_texture_ = nullptr;
  IDirect3DVertexBuffer8* saved_stream_ = nullptr;
  UINT saved_stride_ = 0;
  DWORD saved_fvf_ = 0;
};

}  // namespace

// The caller receives the only pointer to the new sprite.
ID3DXSprite* CreateGlSprite(GlDevice* device) { return new GlSprite(device); }

}  // namespace rv3::gfx::gl
