// The morph's start counted on the grid's beats and bars.
#include "live/morph_start.h"

#include "tweak/timeline_beats.h"

namespace rv3 {

std::optional<double> NextMorphStart(const TimelineBeats& beats, double nowMs, MorphStart start) {
  if (!HasTempo(beats)) return std::nullopt;
  int64_t n = BeatAtOrBefore(beats, nowMs) + 1;
  if (start == MorphStart::NextBar)
    while (!BeatStartsBar(beats, n)) ++n;
  return BeatTime(beats, n);
}

}  // namespace rv3
