// Times before the first beat count back from it, so the phase runs on
// through the lead-in as it does after it.
#include "platform/beats/beat_phase.h"

#include <cmath>

namespace rv3::beats {
namespace {

// The fraction of `length` by which `ms` lies past the latest start.
double PhaseIn(double ms, double startMs, double length) {
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(ms)) return 0.0;
  const double turns = (ms - startMs) / length;
  const double phase = turns - std::floor(turns);
  return phase < 1.0 ? phase : 0.0;  // a rounding just under a start
}

}  // namespace

double BeatPhaseAt(const BeatGrid& grid, double ms) {
  if (!grid.found) return 0.0;
  return PhaseIn(ms, grid.firstBeatMs, grid.BeatMs());
}

double BarPhaseAt(const BarGrid& bars, double ms) {
  if (!bars.Grid.found || bars.BeatsPerBar < 1) return 0.0;
  const double beatMs = bars.Grid.BeatMs();
  return PhaseIn(ms, bars.Grid.firstBeatMs + bars.BarStartBeat * beatMs, bars.BeatsPerBar * beatMs);
}

}  // namespace rv3::beats
