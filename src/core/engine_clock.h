// The clock of a running show and its frame figures, all in milliseconds of
// the host's tick counter. The main loop advances it; evaluation reads
// EntryTime; the tweak window moves startTime to jump in time.
#pragma once

#include <cstdint>

namespace rv3 {

struct EngineClock {
  uint32_t startTime = 0;    // tick count at which running time 0 was
  uint32_t runningTime = 0;  // time into the show of the frame being drawn
  uint32_t EntryTime = 0;    // the current sequence entry's own time
  uint32_t renderedFrames = 0;
  uint32_t afps = 0;  // average frames per second since the start
  uint32_t fps = 0;   // frames per second of the last frame
  uint32_t TimePerFrame = 0;
  uint32_t FrameTimeStart = 0;
  uint32_t AbandonedFrames = 0;  // frames dropped for an out-of-range value
};

}  // namespace rv3
