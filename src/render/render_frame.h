// RenderFrame: one sequence entry's frame record drawn into the current frame,
// and the blend-state switch that overlays drawn "plain" wrap themselves in.
#pragma once

#include <cstdint>

#include "core/render_context.h"
#include "core/scene_frame.h"
#include "core/show_data.h"
#include "geometry/sprite_layers.h"
#include "render/scene_frame_fields.h"

namespace rv3 {

// The context of the entries drawn at RunningTime: the parts the render pass
// draws with, and what it reads of the show (its texture count, the border
// that limits the screen-copy patterns).
inline RenderContext FrameRenderContext(DeviceObjects& Device, ScreenState& Screen, const ShowData& Show,
                                        uint32_t RunningTime, DemoWindow& Window, EngineSink& Sink,
                                        bool BbfxEnabled) {
  constexpr int kScreenCopyModeParam = FieldParam("ScreenCopyMode");
  return {Device,
          Screen,
          Window,
          Sink,
          RunningTime,
          Show.TextureCount,
          ScreenCopyModeLimit(Show.ParamBorders[kScreenCopyModeParam].MaxVal),
          BbfxEnabled};
}

// Blend operation add, no fog, no alpha test: the states a plain overlay needs.
void PlainBlendStates(const RenderContext& ctx);
// Back to the entry's blend operation, fog and alpha test.
void RestoreBlendStates(const RenderContext& ctx, const TScene1Frame& Frame);
// Draws the entry when the running time lies in its window; a failed
// render-target or texture step ends the run through the context's sink.
void RenderFrame(const RenderContext& ctx, TScene1Frame Frame);

}  // namespace rv3
