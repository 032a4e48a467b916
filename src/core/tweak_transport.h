// Tweak mode's transport as arithmetic on the clock's milliseconds: the
// running time held while paused and wrapped inside a loop range. Shared by
// the main loop, which moves the clock, and the timeline, which shows it.
#pragma once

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

// The clock's start while the running time stands still: it moves on by the
// ticks that passed since the running time was last read at `lastTick`, so
// that a jump made meanwhile (which moved startTime) still lands where it was
// aimed.
inline uint32_t HeldStartTime(uint32_t startTime, uint32_t lastTick, uint32_t now) {
  return startTime + (now - lastTick);
}

}  // namespace rv3
