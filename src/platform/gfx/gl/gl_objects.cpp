// GL storage behind vertex buffers, textures and surfaces, with CPU copies
// for Lock/Unlock in Direct3D's memory layout. Uploads go through texture
// unit 1 so that the device's binding on unit 0 stays as it cached it.
#include "platform/gfx/gl/gl_objects.h"

#include "platform/gfx/gl/gl_pixel_layout.h"

#include <algorithm>
#include <cstring>

namespace rv3::gfx::gl {

// Fills *out only for the formats listed and leaves it untouched otherwise, so a caller that
// ignores the result keeps its zero-initialised GlFormat.
bool GlFormatOf(D3DFORMAT f, GlFormat* out) {
#if RV3_GL_ES
  // ES's own orders; gl_pixel_layout.cpp converts the rows to them.
  switch (f) {
    // ES has no BGRA upload, so the 32-bit formats are sent as byte-ordered RGB or RGBA, and
    // X8R8G8B8 drops its unused fourth byte to become three bytes per pixel.
    case D3DFMT_X8R8G8B8:
      *out = {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
      return true;
    case D3DFMT_A8R8G8B8:
      *out = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
      return true;
    case D3DFMT_R5G6B5:
      *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
      return true;
    // ES has no packing with alpha in the top bit, so both 1-5-5-5 formats share RGB5_A1 with
    // alpha in the low bit.
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
      *out = {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
      return true;
    case D3DFMT_A4R4G4B4:
      *out = {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
      return true;
    default:
      return false;
  }
#else
  switch (f) {
    // GL_BGRA with GL_UNSIGNED_BYTE reads bytes in the order B, G, R, A, which is how the 32-bit
    // Direct3D formats lie in little-endian memory; GL_RGB8 discards the X byte.
    case D3DFMT_X8R8G8B8:
      *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
      return true;
    case D3DFMT_A8R8G8B8:
      *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
      return true;
    case D3DFMT_R5G6B5:
      *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
      return true;
    // The _REV packing puts alpha in the top bit as A1R5G5B5 does; X1R5G5B5 takes GL_RGB5 so its
    // unused bit carries no alpha.
    case D3DFMT_A1R5G5B5:
      *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
      return true;
    case D3DFMT_X1R5G5B5:
      *out = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
      return true;
    case D3DFMT_A4R4G4B4:
      *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
      return true;
    default:
      return false;
  }
#endif
}

// Edges are exclusive: on a 256x128 area {0,0,256,128} is accepted, while {10,10,10,20} fails
// because right equals left. A null rect on a zero-sized area fails.
bool ResolveRect(const RECT* rect, UINT width, UINT height, RECT* out) {
  if (!rect) {
    *out = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return width > 0 && height > 0;
  }
  // Negative and empty rectangles are rejected here, before the casts to UINT below could wrap a
  // negative edge into a huge value.
  if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top) return false;
  if (static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height) return false;
  *out = *rect;
  return true;
}

// --- GlContext ---

GlContext::~GlContext() {
  // Pooled names can only be deleted with the context current; if the window is gone they are left
  // to the context deletion.
  if (MakeCurrent()) {
    for (auto& t : texture_pool_) glDeleteTextures(1, &t.name);
    for (auto& b : buffer_pool_) glDeleteBuffers(1, &b.name);
  }
  SDL_GL_DeleteContext(context_);  // takes every GL object of the context with it
}

SDL_Window* GlContext::window() const {
  // Looked up by id: a destroyed window must not be touched.
  SDL_Window* w = SDL_GetWindowFromID(window_id_);
  // Null when no window has the id any more, or when it is not the window this context was made
  // for.
  return w == window_ ? w : nullptr;
}

bool GlContext::MakeCurrent() {
  // Fast path: no SDL_GL_MakeCurrent call when this context is already current.
  if (SDL_GL_GetCurrentContext() == context_) return true;
  SDL_Window* w = window();
  return w && SDL_GL_MakeCurrent(w, context_) == 0;
}

// Linear search for an exact match on all four fields. The entry is removed, so two live textures
// never share a name, and its pixels are whatever its last owner drew.
GLuint GlContext::TakeRenderTexture(UINT width, UINT height, UINT levels, D3DFORMAT format) {
  for (size_t i = 0; i < texture_pool_.size(); ++i) {
    const auto& t = texture_pool_[i];
    if (t.width == width && t.height == height && t.levels == levels && t.format == format) {
      GLuint name = t.name;
      texture_pool_.erase(texture_pool_.begin() + static_cast<std::ptrdiff_t>(i));
      return name;
    }
  }
  return 0;
}

void GlContext::GiveRenderTexture(UINT width, UINT height, UINT levels, D3DFORMAT format, GLuint name) {
  // FIFO eviction at kTexturePoolSize (4): a fifth texture given back deletes the oldest pooled
  // one. The pool entry is dropped even when the context cannot be made current.
  if (texture_pool_.size() == kTexturePoolSize) {
    if (MakeCurrent()) glDeleteTextures(1, &texture_pool_.front().name);
    texture_pool_.erase(texture_pool_.begin());
  }
  texture_pool_.push_back({width, height, levels, format, name});
}

// Matched by exact byte length only. The buffer keeps the storage and contents of its previous
// owner.
GLuint GlContext::TakeBuffer(UINT length) {
  for (size_t i = 0; i < buffer_pool_.size(); ++i) {
    if (buffer_pool_[i].length == length) {
      GLuint name = buffer_pool_[i].name;
      buffer_pool_.erase(buffer_pool_.begin() + static_cast<std::ptrdiff_t>(i));
      return name;
    }
  }
  return 0;
}

void GlContext::GiveBuffer(UINT length, GLuint name) {
  // Same FIFO rule as the texture pool, with room for kBufferPoolSize (8) buffers.
  if (buffer_pool_.size() == kBufferPoolSize) {
    if (MakeCurrent()) glDeleteBuffers(1, &buffer_pool_.front().name);
    buffer_pool_.erase(buffer_pool_.begin());
  }
  buffer_pool_.push_back({length, name});
}

GlBackBuffer::~GlBackBuffer() {
  // A back buffer whose context was never set, or whose window is gone, deletes nothing. GL
  // ignores the name 0 for any object never created.
  if (!context || !context->MakeCurrent()) return;
  glDeleteFramebuffers(1, &readFramebuffer);
  glDeleteRenderbuffers(1, &depthBuffer);
  glDeleteTextures(1, &colorTexture);
}

// --- GlVertexBuffer ---

GlVertexBuffer::GlVertexBuffer(SharedContext context, UINT length)
    : context_(std::move(context)), length_(length), shadow_(length) {
  // name_ stays 0 when the context cannot be made current, and the destructor then gives nothing
  // back to the pool.
  if (!context_->MakeCurrent()) return;
  name_ = context_->TakeBuffer(length);
  // A pooled buffer already has storage of exactly this length, so only a fresh name needs
  // glBufferData.
  if (!name_) {
    glGenBuffers(1, &name_);
    glBindBuffer(GL_ARRAY_BUFFER, name_);
    // Storage without data: contents arrive only through Unlock's glBufferSubData.
    glBufferData(GL_ARRAY_BUFFER, length, nullptr, GL_DYNAMIC_DRAW);
  }
}

GlVertexBuffer::~GlVertexBuffer() {
  if (name_) context_->GiveBuffer(length_, name_);
}

HRESULT GlVertexBuffer::Lock(UINT offset, UINT size, uint8_t** data, DWORD flags) {
  // offset is checked against length_ first, so length_ - offset below cannot underflow.
  if (!data || locked_ || offset > length_) return D3DERR_INVALIDCALL;
  // Size 0 means the rest of the buffer: for length 100 and offset 40 the lock covers 60 bytes.
  if (size == 0) size = length_ - offset;
  if (size > length_ - offset) return D3DERR_INVALIDCALL;
  locked_ = true;
  lock_offset_ = offset;
  // A read-only lock records size 0, which makes Unlock skip the upload.
  lock_size_ = (flags & D3DLOCK_READONLY) ? 0 : size;
  *data = shadow_.data() + offset;
  return D3D_OK;
}

HRESULT GlVertexBuffer::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (lock_size_ == 0) return D3D_OK;
  if (!context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  // Only the locked range is uploaded, taken from the same offset in the shadow.
  glBufferSubData(GL_ARRAY_BUFFER, lock_offset_, lock_size_, shadow_.data() + lock_offset_);
  return D3D_OK;
}

// --- GlTexture ---

GlTexture* GlTexture::Create(SharedContext context, UINT width, UINT height, UINT levels, DWORD usage,
                             D3DFORMAT format, D3DPOOL pool) {
  GlFormat gf;
  if (width == 0 || height == 0 || !GlFormatOf(format, &gf)) return nullptr;
  // full counts the levels down to 1x1. For 256x64 the loop stops when both shifts reach 0 at 9,
  // so full is 9, which is log2(256) + 1.
  UINT full = 1;
  while ((width >> full) > 0 || (height >> full) > 0) ++full;
  // Zero or too many requested levels give the full chain.
  if (levels == 0 || levels > full) levels = full;
  return new GlTexture(std::move(context), width, height, levels, usage, format, pool);
}

GlTexture::GlTexture(SharedContext context, UINT width, UINT height, UINT levels, DWORD usage,
                     D3DFORMAT format, D3DPOOL pool)
    : context_(std::move(context)),
      width_(width),
      height_(height),
      levels_(levels),
      usage_(usage),
      format_(format),
      pool_(pool),
      locks_(levels) {
  // If the context cannot be made current the texture gets no GL name and no shadow.
  if (!context_->MakeCurrent()) return;
  // Render targets are never locked, so they get no CPU shadow and may reuse a pooled name.
  if (is_render_target()) name_ = context_->TakeRenderTexture(width, height, levels, format);
  if (!is_render_target()) {
    shadow_.resize(levels);
    for (UINT l = 0; l < levels; ++l)
      shadow_[l].assign(size_t{LevelWidth(l)} * LevelHeight(l) * BytesPerPixel(format), 0);
  }
  // A pooled texture already has its storage and level parameters.
  if (name_) return;
  GlFormat gf;
  GlFormatOf(format, &gf);
  glGenTextures(1, &name_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // With MAX_LEVEL at levels - 1 the texture is complete with only the levels allocated here,
  // instead of GL expecting a chain down to 1x1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  // Alignment 1 because rows of 2- or 3-byte pixels need not fill a multiple of 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  std::vector<uint8_t> scratch;
  for (UINT l = 0; l < levels; ++l) {
    // Render targets pass null and get storage with undefined contents; other textures upload
    // their zeroed shadow, converted where needed.
    const void* init = shadow_.empty() ? nullptr
                                       : ToUploadLayout(format, shadow_[l].data(), LevelWidth(l), LevelHeight(l),
                                                        LevelWidth(l), scratch)
                                             .data;
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLint>(gf.internalFormat),
                 static_cast<GLsizei>(LevelWidth(l)), static_cast<GLsizei>(LevelHeight(l)), 0, gf.format,
                 gf.type, init);
  }
  // Unit 0 is made active again so the device's later binds land there.
  glActiveTexture(GL_TEXTURE0);
}

GlTexture::~GlTexture() {
  if (!name_) return;
  // Render textures go back to the pool instead of being deleted; an eviction there makes the
  // context current itself.
  if (is_render_target()) {
    context_->GiveRenderTexture(width_, height_, levels_, format_, name_);
  } else if (context_->MakeCurrent()) {
    glDeleteTextures(1, &name_);
  }
}

HRESULT GlTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= levels_) return D3DERR_INVALIDCALL;
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Width = LevelWidth(level);
  desc->Height = LevelHeight(level);
  // Level sizes come from shifts clamped to 1: level 7 of 256x64 is 2x1, so Size is 2 * 1 * bpp.
  desc->Size = desc->Width * desc->Height * BytesPerPixel(format_);
  return D3D_OK;
}

HRESULT GlTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (!surface || level >= levels_) return D3DERR_INVALIDCALL;
  *surface = new GlSurface(this, level);
  return D3D_OK;
}

HRESULT GlTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // Render targets live in video memory only, as in Direct3D's default pool.
  if (!locked || level >= levels_ || is_render_target() || locks_[level].locked) return D3DERR_INVALIDCALL;
  RECT r;
  if (!ResolveRect(rect, LevelWidth(level), LevelHeight(level), &r)) return D3DERR_INVALIDCALL;
  UINT bpp = BytesPerPixel(format_);
  // The pitch is the full level row, so the caller steps whole shadow rows while writing only the
  // rectangle.
  locked->Pitch = static_cast<int32_t>(LevelWidth(level) * bpp);
  locked->pBits = shadow_[level].data() +
                  (size_t{static_cast<UINT>(r.top)} * LevelWidth(level) + static_cast<UINT>(r.left)) * bpp;
  locks_[level] = {true, r, flags};
  return D3D_OK;
}

HRESULT GlTexture::UnlockRect(UINT level) {
  if (level >= levels_ || !locks_[level].locked) return D3DERR_INVALIDCALL;
  // Copied before the flag is cleared, because the rectangle and flags are still needed for the
  // upload.
  LevelLock lock = locks_[level];
  locks_[level].locked = false;
  // A read-only lock uploads nothing, so anything written into the shadow then reaches GL only
  // with a later writable lock.
  if (lock.flags & D3DLOCK_READONLY) return D3D_OK;
  GlFormat gf;
  GlFormatOf(format_, &gf);
  UINT bpp = BytesPerPixel(format_);
  const RECT& r = lock.rect;
  if (!context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, name_);
  const uint8_t* first =
      shadow_[level].data() +
      (size_t{static_cast<UINT>(r.top)} * LevelWidth(level) + static_cast<UINT>(r.left)) * bpp;
  std::vector<uint8_t> scratch;
  // rowPixels is the level width, so the upload skips the parts of each shadow row outside the
  // rectangle.
  const UploadRows rows = ToUploadLayout(format_, first, static_cast<uint32_t>(r.right - r.left),
                                         static_cast<uint32_t>(r.bottom - r.top), LevelWidth(level), scratch);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rows.rowLength);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), r.left, r.top, r.right - r.left, r.bottom - r.top,
                  gf.format, gf.type, rows.data);
  // Reset to 0 so that other uploads on this context read tightly packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glActiveTexture(GL_TEXTURE0);
  return D3D_OK;
}

// --- GlSurface ---

GlSurface::GlSurface(std::shared_ptr<GlBackBuffer> backBuffer) : back_buffer_(std::move(backBuffer)) {}

GlSurface::GlSurface(GlTexture* texture, UINT level) : level_(level) {
  texture->AddRef();
  texture_ = ComPtr<GlTexture>::Attach(texture);
}

// A back-buffer surface has no texture, and a texture surface has no back buffer.
UINT GlSurface::Width() const { return back_buffer_ ? back_buffer_->width : texture_->LevelWidth(level_); }
UINT GlSurface::Height() const { return back_buffer_ ? back_buffer_->height : texture_->LevelHeight(level_); }

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  if (texture_) return texture_->GetLevelDesc(level_, desc);
  desc->Format = back_buffer_->format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = D3DUSAGE_RENDERTARGET;
  desc->Pool = D3DPOOL_DEFAULT;
  desc->Width = back_buffer_->width;
  desc->Height = back_buffer_->height;
  desc->Size = desc->Width * desc->Height * BytesPerPixel(back_buffer_->format);
  return D3D_OK;
}

HRESULT GlSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (texture_) return texture_->LockRect(level_, locked, rect, flags);
  if (!locked || locked_) return D3DERR_INVALIDCALL;
  RECT r;
  if (!ResolveRect(rect, back_buffer_->width, back_buffer_->height, &r)) return D3DERR_INVALIDCALL;
  UINT bpp = BytesPerPixel(back_buffer_->format);
  UINT w = static_cast<UINT>(r.right - r.left), h = static_cast<UINT>(r.bottom - r.top);
  // The pixels are a tightly packed copy, so the pitch is the rectangle's width: 100x50 in
  // X8R8G8B8 takes 20000 bytes with pitch 400.
  lock_pixels_.resize(size_t{w} * h * bpp);
  // Our targets keep Direct3D's top row as GL row 0, so rows come out top first.
  if (!back_buffer_->context->MakeCurrent()) return D3DERR_INVALIDCALL;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_->readFramebuffer);
  ReadPixelsAs(back_buffer_->format, r.left, r.top, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
               lock_pixels_.data());
  locked->Pitch = static_cast<int32_t>(w * bpp);
  locked->pBits = lock_pixels_.data();
  locked_ = true;
  lock_rect_ = r;
  lock_flags_ = flags;
  return D3D_OK;
}

HRESULT GlSurface::UnlockRect() {
  if (texture_) return texture_->UnlockRect(level_);
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  // A read-only lock discards the copy without writing it back.
  if (lock_flags_ & D3DLOCK_READONLY) return D3D_OK;
  GlFormat gf;
  GlFormatOf(back_buffer_->format, &gf);
  if (!back_buffer_->context->MakeCurrent()) return D3DERR_INVALIDCALL;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, back_buffer_->colorTexture);
  const uint32_t w = static_cast<uint32_t>(lock_rect_.right - lock_rect_.left);
  const uint32_t h = static_cast<uint32_t>(lock_rect_.bottom - lock_rect_.top);
  std::vector<uint8_t> scratch;
  // lock_pixels_ is tightly packed, so rowPixels equals the rectangle width.
  const UploadRows rows = ToUploadLayout(back_buffer_->format, lock_pixels_.data(), w, h, w, scratch);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rows.rowLength);
  // The whole locked rectangle is written back into level 0 of the colour texture, at the same
  // position it was read from.
  glTexSubImage2D(GL_TEXTURE_2D, 0, lock_rect_.left, lock_rect_.top, static_cast<GLsizei>(w),
                  static_cast<GLsizei>(h), gf.format, gf.type, rows.data);
  glActiveTexture(GL_TEXTURE0);
  return D3D_OK;
}

}  // namespace rv3::gfx::gl
