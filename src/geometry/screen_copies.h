// The render-to-texture picture laid back onto the screen as sprites, in the
// pattern of its mode.
#pragma once

#include <cstdint>

#include "core/render_context.h"

namespace rv3 {

// The mode is held to the limit that parameter 47's upper border sets.
void DrawScreenCopies(const RenderContext& ctx, uint8_t Mode, uint16_t Count, float Rotation, float Speed,
                      int32_t Time);

}  // namespace rv3
