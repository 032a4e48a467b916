// RenderFrame: one sequence entry's frame record drawn into the current frame,
// and the blend-state switch that overlays drawn "plain" wrap themselves in.
#pragma once

#include "core/render_context.h"
#include "core/scene_frame.h"

namespace rv3 {

// Blend operation add, no fog, no alpha test: the states a plain overlay needs.
void PlainBlendStates(const RenderContext& ctx);
// Back to the entry's blend operation, fog and alpha test.
void RestoreBlendStates(const RenderContext& ctx, const TScene1Frame& Frame);
// Draws the entry when the running time lies in its window; a failed
// render-target or texture step ends the run through the context's sink.
void RenderFrame(const RenderContext& ctx, TScene1Frame Frame);

}  // namespace rv3
