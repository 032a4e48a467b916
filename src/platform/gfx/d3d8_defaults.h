// What every device of the graphics layer starts from and counts alike:
// the render and texture-stage states a new Direct3D 8 device starts with, and the
// number of vertices a draw of a primitive type reads.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/d3d8types.h"

namespace rv3::gfx {

using RenderStateTable = std::array<DWORD, D3DRS_COUNT>;
using StageStateTable = std::array<DWORD, D3DTSS_COUNT>;

// ZENABLE starts on when the device was made with an automatic depth buffer.
RenderStateTable DefaultRenderStates(bool autoDepthStencil);
StageStateTable DefaultStageStates(DWORD stage);

// Vertices that a draw of count primitives reads; 0 for a type outside 1..6.
uint64_t VerticesFor(D3DPRIMITIVETYPE type, uint64_t count);

}  // namespace rv3::gfx
