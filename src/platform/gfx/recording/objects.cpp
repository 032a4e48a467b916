// The recording backend's resources: surfaces and texture levels with their
// pixel bytes, vertex buffers with their contents, and the sprite drawer,
// which only logs.
#include "platform/gfx/recording/objects.h"

#include <algorithm>
#include <cstring>

namespace rv3::gfx::recording {

// Always pushes five values, a presence flag and four coordinates, so argument positions in the
// log stay fixed; a null rect logs 0, 0, 0, 0, 0.
void PushRect(std::vector<double>& args, const RECT* r) {
  args.push_back(r ? 1 : 0);
  args.push_back(r ? r->left : 0);
  args.push_back(r ? r->top : 0);
  args.push_back(r ? r->right : 0);
  args.push_back(r ? r->bottom : 0);
}

// Like PushRect: a presence flag then x and y, three values whether or not v is null.
void PushVector(std::vector<double>& args, const D3DXVECTOR2* v) {
  args.push_back(v ? 1 : 0);
  args.push_back(v ? v->x : 0);
  args.push_back(v ? v->y : 0);
}

// Packs the ARGB colour into the surface's pixel layout by keeping each channel's high bits; for
// 0xFF80C040 in R5G6B5, r 0x80>>3 = 16, g 0xC0>>2 = 48 and b 0x40>>3 = 8 give 0x8000 | 0x600 | 0x8
// = 0x8608.
uint32_t PackColor(D3DCOLOR c, D3DFORMAT format) {
  uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  switch (format) {
    case D3DFMT_R5G6B5:
      return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      // Alpha at or above 0x80 sets the top bit, for the X1 format as well as A1.
      return (a >= 0x80 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case D3DFMT_A4R4G4B4:
      return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    default:
      // Any format not handled above keeps the 32-bit colour as given.
      return c;
  }
}

// ---- PixelStore ----

HRESULT PixelStore::Lock(D3DLOCKED_RECT* out, const RECT* rect) {
  // Only one lock at a time: a second Lock fails until Unlock, and a store marked not lockable
  // always fails.
  if (!out || locked || !lockable) return D3DERR_INVALIDCALL;
  // A null rect locks the whole surface; right and bottom are exclusive, so the full rect is {0,
  // 0, width, height}.
  RECT r = rect ? *rect : RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
      r.right > static_cast<int32_t>(width) || r.bottom > static_cast<int32_t>(height))
    return D3DERR_INVALIDCALL;
  // The pitch stays the full row width even for a sub-rectangle, so the caller steps rows through
  // the whole surface.
  out->Pitch = static_cast<int32_t>(Pitch());
  // Points at the rectangle's top-left byte: top rows of Pitch bytes plus left pixels in.
  out->pBits = bytes.data() + static_cast<size_t>(r.top) * Pitch() +
               static_cast<size_t>(r.left) * BytesPerPixel(format);
  locked = true;
  return D3D_OK;
}

HRESULT PixelStore::Unlock() {
  // The rect is not stored, so Unlock only clears the flag; unlocking an unlocked store fails.
  if (!locked) return D3DERR_INVALIDCALL;
  locked = false;
  return D3D_OK;
}

D3DSURFACE_DESC PixelStore::Desc() const {
  D3DSURFACE_DESC d{};
  d.Format = format;
  // Reported as a surface even when the store is a texture level.
  d.Type = D3DRTYPE_SURFACE;
  d.Usage = usage;
  d.Pool = pool;
  // Size is the full byte count of the store, height times Pitch for texture levels.
  d.Size = static_cast<UINT>(bytes.size());
  d.Width = width;
  d.Height = height;
  return d;
}

void PixelStore::Fill(const RECT& rect, D3DCOLOR color) {
  // Clips to the surface, so {-5, 0, 10, 4} on an 8-wide surface fills columns 0 to 7 of rows 0 to
  // 3.
  int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  int32_t right = std::min(rect.right, static_cast<int32_t>(width));
  int32_t bottom = std::min(rect.bottom, static_cast<int32_t>(height));
  UINT bpp = BytesPerPixel(format);
  uint32_t packed = PackColor(color, format);
  uint8_t pixel[4];
  // The packed value's low byte goes first, and only the first bpp bytes of pixel are copied.
  for (UINT i = 0; i < 4; ++i) pixel[i] = static_cast<uint8_t>(packed >> (8 * i));
  // A rectangle that lies wholly outside, or is empty after clipping, writes nothing.
  if (left >= right || top >= bottom) return;
  // One row pixel by pixel, then the other rows copied from it: a clear is
  // the bulk of a frame on this device, and whole rows copy fast everywhere.
  uint8_t* first = bytes.data() + static_cast<size_t>(top) * Pitch() + static_cast<size_t>(left) * bpp;
  size_t row_bytes = static_cast<size_t>(right - left) * bpp;
  for (size_t offset = 0; offset < row_bytes; offset += bpp) std::memcpy(first + offset, pixel, bpp);
  for (int32_t y = top + 1; y < bottom; ++y)
    std::memcpy(first + static_cast<size_t>(y - top) * Pitch(), first, row_bytes);
}

// ---- surfaces ----

ContainerRef::ContainerRef(RecordingTexture* t, UINT l) : texture(t), level(l) {
  // The surface keeps its texture alive for as long as the surface exists.
  if (texture) texture->AddRef();
}

ContainerRef::~ContainerRef() {
  if (!texture) return;
  // Clears the texture's cached pointer before Release, since Release may destroy the texture and
  // the slot must not name a destroyed surface afterwards.
  texture->SurfaceGone(level);
  texture->Release();
}

RecordingSurface::RecordingSurface(std::shared_ptr<Recorder> r, std::shared_ptr<PixelStore> store,
                                   RecordingTexture* container, UINT level)
    : ContainerRef(container, level),
      Tracked(std::move(r), static_cast<IDirect3DSurface8*>(this)),
      store_(std::move(store)) {}

HRESULT RecordingSurface::GetDesc(D3DSURFACE_DESC* desc) {
  CallScope call(rec(), "Surface.GetDesc", id(), {});
  if (call.Injected()) return call.Result();
  if (!desc) return call.Done(D3DERR_INVALIDCALL);
  *desc = store_->Desc();
  return call.Done(D3D_OK);
}

HRESULT RecordingSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  std::vector<double> args;
  PushRect(args, rect);
  args.push_back(flags);
  CallScope call(rec(), "Surface.LockRect", id(), std::move(args));
  if (call.Injected()) return call.Result();
  return call.Done(store_->Lock(locked, rect));
}

HRESULT RecordingSurface::UnlockRect() {
  CallScope call(rec(), "Surface.UnlockRect", id(), {});
  if (call.Injected()) return call.Result();
  return call.Done(store_->Unlock());
}

// ---- textures ----

RecordingTexture::RecordingTexture(std::shared_ptr<Recorder> r, UINT width, UINT height, UINT levels,
                                   DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Tracked(std::move(r), static_cast<IDirect3DTexture8*>(this)) {
  UINT full = 1;
  // Counts the full mip chain from the larger side: 256x64 halves through 256, 128, 64, 32, 16, 8,
  // 4, 2, giving nine levels.
  for (UINT s = std::max(width, height); s > 1; s >>= 1) ++full;
  // Zero levels, or more than the chain holds, means the whole chain.
  if (levels == 0 || levels > full) levels = full;
  for (UINT i = 0; i < levels; ++i) {
    auto level = std::make_shared<PixelStore>();
    // Each side halves per level but never drops below 1, so level 8 of 256x64 is 1x1.
    level->width = std::max(1u, width >> i);
    level->height = std::max(1u, height >> i);
    level->format = format;
    level->usage = usage;
    level->pool = pool;
    // Levels start zero-filled, so unwritten pixels read back as zero in tests.
    level->bytes.assign(static_cast<size_t>(level->Pitch()) * level->height, 0);
    levels_.push_back(std::move(level));
  }
  // One cached surface slot per level, all empty until GetSurfaceLevel.
  surfaces_.assign(levels_.size(), nullptr);
}

DWORD RecordingTexture::GetLevelCount() {
  rec().Log("Texture.GetLevelCount", id(), {});
  return static_cast<DWORD>(levels_.size());
}

HRESULT RecordingTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  CallScope call(rec(), "Texture.GetLevelDesc", id(), {double(level)});
  if (call.Injected()) return call.Result();
  if (level >= levels_.size() || !desc) return call.Done(D3DERR_INVALIDCALL);
  *desc = levels_[level]->Desc();
  return call.Done(D3D_OK);
}

HRESULT RecordingTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  CallScope call(rec(), "Texture.GetSurfaceLevel", id(), {double(level)});
  if (surface) *surface = nullptr;
  // An id of 0 is logged on failure so each entry ends with a surface id.
  if (call.Injected()) return call.Arg(0), call.Result();
  if (level >= levels_.size() || !surface) return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  if (surfaces_[level]) {
    // A level surface still alive is handed out again with a new reference, so repeated calls
    // return the same object and id.
    surfaces_[level]->AddRef();
  } else {
    // The surface shares the level's PixelStore, so locks through the surface and through
    // Texture.LockRect see the same bytes and the same locked flag.
    surfaces_[level] = new RecordingSurface(recPtr(), levels_[level], this, level);
  }
  *surface = surfaces_[level];
  call.Arg(static_cast<double>(surfaces_[level]->id()));
  return call.Done(D3D_OK);
}

HRESULT RecordingTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  std::vector<double> args{double(level)};
  PushRect(args, rect);
  args.push_back(flags);
  CallScope call(rec(), "Texture.LockRect", id(), std::move(args));
  if (call.Injected()) return call.Result();
  // Checks the level here because PixelStore::Lock cannot see the level count.
  if (level >= levels_.size()) return call.Done(D3DERR_INVALIDCALL);
  return call.Done(levels_[level]->Lock(locked, rect));
}

HRESULT RecordingTexture::UnlockRect(UINT level) {
  CallScope call(rec(), "Texture.UnlockRect", id(), {double(level)});
  if (call.Injected()) return call.Result();
  if (level >= levels_.size()) return call.Done(D3DERR_INVALIDCALL);
  return call.Done(levels_[level]->Unlock());
}

// ---- vertex buffers ----

RecordingVertexBuffer::RecordingVertexBuffer(std::shared_ptr<Recorder> r, UINT length, DWORD, DWORD fvf,
                                             D3DPOOL)
    : Tracked(std::move(r), static_cast<IDirect3DVertexBuffer8*>(this)), bytes_(length, 0), fvf_(fvf) {}

HRESULT RecordingVertexBuffer::Lock(UINT offset, UINT size, uint8_t** data, DWORD flags) {
  CallScope call(rec(), "VertexBuffer.Lock", id(), {double(offset), double(size), double(flags)});
  if (data) *data = nullptr;
  if (call.Injected()) return call.Result();
  if (!data) return call.Done(D3DERR_INVALIDCALL);
  // Widened to 64 bits so offset plus size cannot wrap: offset 0xFFFFFFF0 with size 0x20 would
  // wrap to 0x10 in 32 bits and pass.
  uint64_t length = bytes_.size();
  // Size 0 means from offset to the end; offset equal to the length is allowed and yields a
  // pointer to the end.
  if (offset > length || (size != 0 && uint64_t{offset} + size > length))
    return call.Done(D3DERR_INVALIDCALL);
  *data = bytes_.data() + offset;
  // Locks nest: each successful Lock needs its own Unlock, unlike surface locks.
  ++locks_;
  return call.Done(D3D_OK);
}

HRESULT RecordingVertexBuffer::Unlock() {
  CallScope call(rec(), "VertexBuffer.Unlock", id(), {});
  if (call.Injected()) return call.Result();
  if (locks_ == 0) return call.Done(D3DERR_INVALIDCALL);
  --locks_;
  return call.Done(D3D_OK);
}

// ---- sprite ----

RecordingSprite::RecordingSprite(std::shared_ptr<Recorder> r, IDirect3DDevice8* device)
    : Tracked(std::move(r), static_cast<ID3DXSprite*>(this)) {
  device->AddRef();
  device_ = ComPtr<IDirect3DDevice8>::Attach(device);
}

// Begin and End must alternate: a second Begin, or End without Begin, fails.
HRESULT RecordingSprite::Begin() {
  CallScope call(rec(), "Sprite.Begin", id(), {});
  if (call.Injected()) return call.Result();
  if (begun_) return call.Done(D3DERR_INVALIDCALL);
  begun_ = true;
  return call.Done(D3D_OK);
}

HRESULT RecordingSprite::Draw(IDirect3DTexture8* texture, const RECT* srcRect, const D3DXVECTOR2* scaling,
                              const D3DXVECTOR2* rotationCenter, float rotation,
                              const D3DXVECTOR2* translation, D3DCOLOR color) {
  // The texture is logged by id, 0 when it is null or not a live recorded object; the full
  // argument list is 17 values.
  std::vector<double> args{static_cast<double>(rec().IdOf(texture))};
  PushRect(args, srcRect);
  PushVector(args, scaling);
  PushVector(args, rotationCenter);
  args.push_back(rotation);
  PushVector(args, translation);
  args.push_back(color);
  CallScope call(rec(), "Sprite.Draw", id(), std::move(args));
  if (call.Injected()) return call.Result();
  if (!texture) return call.Done(D3DERR_INVALIDCALL);
  return call.Done(D3D_OK);
}

HRESULT RecordingSprite::End() {
  CallScope call(rec(), "Sprite.End", id(), {});
  if (call.Injected()) return call.Result();
  if (!begun_) return call.Done(D3DERR_INVALIDCALL);
  begun_ = false;
  return call.Done(D3D_OK);
}

// ---- contents for tests ----

std::vector<uint8_t> VertexBufferContents(IDirect3DVertexBuffer8* buffer) {
  auto* b = dynamic_cast<RecordingVertexBuffer*>(buffer);
  // An object not made by this backend gives an empty vector; otherwise the bytes are returned as
  // a copy.
  return b ? b->Bytes() : std::vector<uint8_t>{};
}

std::vector<uint8_t> TextureLevelContents(IDirect3DTexture8* texture, UINT level) {
  auto* t = dynamic_cast<RecordingTexture*>(texture);
  PixelStore* s = t ? t->Level(level) : nullptr;
  // An out-of-range level also gives an empty vector.
  return s ? s->bytes : std::vector<uint8_t>{};
}

std::vector<uint8_t> SurfaceContents(IDirect3DSurface8* surface) {
  auto* s = dynamic_cast<RecordingSurface*>(surface);
  return s ? s->Store().bytes : std::vector<uint8_t>{};
}

}  // namespace rv3::gfx::recording
