// The loop range of tweak mode's view as times: wrapping a running time into
// it, and the range a drag between two times gives. Shared by the timeline,
// which sets the range, and the main loop, which keeps the running time in it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/tweak_view.h"

namespace rv3 {

// `time` itself before the loop's start or without a loop; at or past its end,
// the time as far into the loop as it is past the loop's start.
inline uint32_t WrapIntoLoop(uint32_t time, const TweakView& view) {
  if (!view.Looping() || time < view.LoopStart) return time;
  return view.LoopStart + (time - view.LoopStart) % (view.LoopEnd - view.LoopStart);
}

// Sets the loop to run between `a` and `b`, whichever is earlier; equal
// times clear it.
inline void SetLoopBetween(TweakView& view, uint32_t a, uint32_t b) {
  view.LoopStart = std::min(a, b);
  view.LoopEnd = std::max(a, b);
  if (view.LoopStart == view.LoopEnd) view.LoopStart = view.LoopEnd = 0;
}

}  // namespace rv3
