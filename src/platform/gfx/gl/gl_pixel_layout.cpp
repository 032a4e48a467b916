// Conversions between Direct3D's pixel layouts and GL's transfers; on
// desktop GL none is needed (see GlFormatOf).
#include "platform/gfx/gl/gl_pixel_layout.h"

#include <cstring>

#include "platform/gfx/gl/gl_objects.h"

namespace rv3::gfx::gl {

#if RV3_GL_ES
namespace {

uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// One Direct3D pixel to the ES upload layout of GlFormatOf: X8R8G8B8 to
// three bytes R, G, B; A8R8G8B8 to R, G, B, A; the 16-bit packings with
// alpha moved to the low bits (an X bit becomes an opaque alpha).
uint8_t* ConvertForUpload(D3DFORMAT format, const uint8_t* src, uint8_t* dst) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
      dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
      return dst + 3;
    case D3DFMT_A8R8G8B8:
      dst[0] = src[2], dst[1] = src[1], dst[2] = src[0], dst[3] = src[3];
      return dst + 4;
    case D3DFMT_A1R5G5B5: {
      const uint16_t v = Load16(src);
      Store16(dst, static_cast<uint16_t>((v << 1) | (v >> 15)));
      return dst + 2;
    }
    case D3DFMT_X1R5G5B5:
      Store16(dst, static_cast<uint16_t>((Load16(src) << 1) | 1));
      return dst + 2;
    case D3DFMT_A4R4G4B4: {
      const uint16_t v = Load16(src);
      Store16(dst, static_cast<uint16_t>((v << 4) | (v >> 12)));
      return dst + 2;
    }
    default:  // R5G6B5 is the same in both
      std::memcpy(dst, src, 2);
      return dst + 2;
  }
}

uint8_t UploadBytes(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 ? 3 : BytesPerPixel(format); }

// One RGBA byte pixel, as ES reads any colour buffer, to Direct3D's layout.
void ConvertFromRead(D3DFORMAT format, const uint8_t* rgba, uint8_t* dst) {
  const uint32_t r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
      dst[0] = uint8_t(b), dst[1] = uint8_t(g), dst[2] = uint8_t(r);
      dst[3] = format == D3DFMT_X8R8G8B8 ? 0xFF : uint8_t(a);
      return;
    case D3DFMT_R5G6B5:
      Store16(dst, uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
      return;
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
      Store16(dst, uint16_t(((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
      return;
    default:  // A4R4G4B4
      Store16(dst, uint16_t(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)));
      return;
  }
}

}  // namespace

UploadRows ToUploadLayout(D3DFORMAT format, const uint8_t* first, uint32_t width, uint32_t height,
                          uint32_t rowPixels, std::vector<uint8_t>& scratch) {
  const size_t srcBytes = BytesPerPixel(format);
  scratch.resize(size_t{width} * height * UploadBytes(format));
  uint8_t* dst = scratch.data();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = first + size_t{y} * rowPixels * srcBytes;
    for (uint32_t x = 0; x < width; ++x, src += srcBytes) dst = ConvertForUpload(format, src, dst);
  }
  return {scratch.data(), 0};
}

void ReadPixelsAs(D3DFORMAT format, GLint x, GLint y, GLsizei width, GLsizei height, uint8_t* out) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const size_t bytes = BytesPerPixel(format);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) ConvertFromRead(format, &rgba[i * 4], out + i * bytes);
}

#else

UploadRows ToUploadLayout(D3DFORMAT, const uint8_t* first, uint32_t, uint32_t, uint32_t rowPixels,
                          std::vector<uint8_t>&) {
  return {first, static_cast<GLint>(rowPixels)};
}

void ReadPixelsAs(D3DFORMAT format, GLint x, GLint y, GLsizei width, GLsizei height, uint8_t* out) {
  GlFormat gf;
  GlFormatOf(format, &gf);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(x, y, width, height, gf.format, gf.type, out);
}

#endif

}  // namespace rv3::gfx::gl
