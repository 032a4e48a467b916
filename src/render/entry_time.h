// The time of one sequence entry at a running time: scaled by the entry's
// time factor, modulated (sine, cosine or steps), then shifted by its offset.
// A pure function; the main loop stores EntryTime for the oscillators and
// passes SceneTime to BuildFrame.
#pragma once

#include <cstdint>

#include "core/scene_types.h"

namespace rv3 {

struct EntryTimes {
  // The scaled and modulated time without the offset; a negative time is 0.
  uint32_t EntryTime;
  // EntryTime's signed value plus the offset, never negative.
  int32_t SceneTime;
};

// Arithmetic on 64-bit integers and doubles; results beyond the 32-bit
// fields saturate. TimeMod 3 with a step length below 1 ms (trunc(ModFreq)
// = 0) adds no steps.
EntryTimes ComputeEntryTimes(const TScene1SeqEntry& entry, uint32_t runningTime);

// True when the render pass draws an entry at `runningTime`: inside its
// window, both ends included.
inline bool DrawnAt(const TScene1SeqEntry& entry, uint32_t runningTime) {
  return runningTime >= entry.WindowStart && runningTime <= entry.WindowEnd;
}

}  // namespace rv3
