// Arithmetic on one beat grid; the record itself is beat_grid.h.
#include "platform/beats/beat_grid.h"

#include <cmath>

namespace rv3::beats {

double NearestGridBeatMs(const BeatGrid& grid, double ms) {
  const double beatMs = grid.BeatMs();
  if (!(beatMs > 0.0) || !std::isfinite(beatMs)) return grid.firstBeatMs;
  return grid.firstBeatMs + std::round((ms - grid.firstBeatMs) / beatMs) * beatMs;
}

}  // namespace rv3::beats
