// Pixels between Direct3D's memory layout and GL's transfers. Desktop GL
// takes and gives Direct3D's layouts as they are; ES (WebGL2) knows no BGRA
// and no reversed 16-bit packings, so there the rows are converted on the way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/d3d8types.h"
#include "platform/gfx/gl/gl_api.h"

namespace rv3::gfx::gl {

// Rows ready for glTexImage2D / glTexSubImage2D with the format's GlFormat:
// the data and the GL_UNPACK_ROW_LENGTH to set (0 for tightly packed rows).
struct UploadRows {
  const void* data;
  GLint rowLength;
};

// `first` is the rectangle's first pixel, `rowPixels` the pixels from one of
// its rows to the next. `scratch` holds a converted copy where one is needed.
UploadRows ToUploadLayout(D3DFORMAT format, const uint8_t* first, uint32_t width, uint32_t height,
                          uint32_t rowPixels, std::vector<uint8_t>& scratch);

// Reads a rectangle of the bound read framebuffer into `out`, tightly packed
// in Direct3D's layout of `format`.
void ReadPixelsAs(D3DFORMAT format, GLint x, GLint y, GLsizei width, GLsizei height, uint8_t* out);

}  // namespace rv3::gfx::gl
