// The screen the show draws on: back-buffer size and format, the letterbox
// bars and the viewport between them, and the render-to-texture target's
// largest and current sizes. Device creation fills it; the render pass reads
// it (and sets the current target size).
#pragma once

#include <cstdint>

#include "platform/gfx/d3d8types.h"

namespace rv3 {

struct ScreenState {
  uint16_t ScreenWidth = 0;
  uint16_t ScreenHeight = 0;  // the picture between the letterbox bars
  uint16_t CinemaBorderHeight = 0;
  gfx::D3DVIEWPORT8 DefaultViewport{};
  gfx::D3DFORMAT BackBufferFormat = gfx::D3DFMT_UNKNOWN;
  uint16_t R2TWidth = 0;
  uint16_t R2THeight = 0;
  uint16_t R2TCurrentWidth = 0;
  uint16_t R2TCurrentHeight = 0;
};

}  // namespace rv3
