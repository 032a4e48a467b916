// The render-to-texture picture laid back onto the screen as sprites, in the
// pattern of its mode.
#pragma once

#include <cstdint>

#include "core/render_context.h"
#include "geometry/sprite_layers.h"

namespace rv3 {

// The pattern's mode is held to the context's ScreenCopyModeLimit.
void DrawScreenCopies(const RenderContext& ctx, ScreenCopyPattern Pattern);

}  // namespace rv3
