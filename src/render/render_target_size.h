// The render-to-texture target's size: the largest, chosen once from the
// back buffer's width when the show starts, and the size an entry asks for.
// The target is always half as high as it is wide.
#pragma once

#include <cstdint>

namespace rv3 {

struct RenderTargetSize {
  uint16_t Width, Height;
};

// 256 wide for a back buffer up to 400 pixels wide, 512 up to 640, 1024 above.
constexpr RenderTargetSize LargestRenderTargetSize(uint16_t backBufferWidth) {
  const uint16_t width = backBufferWidth <= 400 ? 256 : backBufferWidth <= 640 ? 512 : 1024;
  return {width, static_cast<uint16_t>(width / 2)};
}

// 2^sizeExponent wide, or the largest width for an exponent of 0 or of 16 and
// above; kept between 8 and the largest width.
constexpr RenderTargetSize EntryRenderTargetSize(uint8_t sizeExponent, uint16_t largestWidth) {
  uint32_t width = sizeExponent > 0 && sizeExponent < 16 ? 1u << sizeExponent : largestWidth;
  if (width < 8) width = 8;
  if (width > largestWidth) width = largestWidth;
  return {static_cast<uint16_t>(width), static_cast<uint16_t>(width / 2)};
}

}  // namespace rv3
