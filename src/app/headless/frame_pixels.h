// A back buffer's pixels as read from the device, and their conversion into
// 8-bit RGB: the one conversion that pictures written to files go through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace rv3 {

// Rows top first, `pitch` bytes apart: 16-bit 5-6-5 or 32-bit B, G, R, X.
struct FramePixels {
  uint32_t width = 0, height = 0;
  gfx::D3DFORMAT format = gfx::D3DFMT_X8R8G8B8;
  size_t pitch = 0;
  std::vector<uint8_t> bytes;
};

// The bytes of one row of `width` pixels without padding, as the device
// layer counts the format's bytes per pixel.
inline size_t PackedPitch(uint32_t width, gfx::D3DFORMAT format) {
  return size_t(width) * gfx::BytesPerPixel(format);
}

// 8-bit R, G, B rows, top row first, no padding; 5- and 6-bit channels are
// widened by repeating their top bits, so that white stays white.
void ToRgb24(const FramePixels& frame, std::vector<uint8_t>& rgb);

// The device's back buffer, read at once. False with the reason in `error`.
bool ReadBackBuffer(gfx::IDirect3DDevice8& device, FramePixels& frame, std::string& error);

}  // namespace rv3
