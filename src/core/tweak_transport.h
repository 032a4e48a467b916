// Tweak mode's transport as arithmetic on the clock's milliseconds: the
// running time held while paused and wrapped inside a loop range, and the
// range a drag between two times gives. Shared by the main loop, which moves
// the clock, and the timeline, which sets the range and shows it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/tweak_view.h"

namespace rv3 {

// A running time at or past the loop's end comes back into [LoopStart,
// LoopEnd) by whole loop lengths; a time before the loop plays on into it,
// and without a loop every time stays.
inline uint32_t WrapIntoLoop(uint32_t time, const TweakView& view) {
  if (!view.Looping() || time < view.LoopEnd) return time;
  return view.LoopStart + (time - view.LoopStart) % (view.LoopEnd - view.LoopStart);
}

// Sets the loop to run between `a` and `b`, whichever is earlier; equal
// times clear it.
inline void SetLoopBetween(TweakView& view, uint32_t a, uint32_t b) {
  view.LoopStart = std::min(a, b);
  view.LoopEnd = std::max(a, b);
  if (view.LoopStart == view.LoopEnd) view.LoopStart = view.LoopEnd = 0;
}

// The clock's start while the running time stands still: it moves on by the
// ticks that passed since the running time was last read at `lastTick`, so
// that a jump made meanwhile (which moved startTime) still lands where it was
// aimed.
inline uint32_t HeldStartTime(uint32_t startTime, uint32_t lastTick, uint32_t now) {
  return startTime + (now - lastTick);
}

}  // namespace rv3
