// Where a time falls in its beat and in its bar, from the beat grid record:
// pure functions of the grid and the time, for parameters that follow the
// beat. Finding the grid is beat_detector's and the beats file's business.
#pragma once

#include "platform/beats/beat_grid.h"

namespace rv3::beats {

// 0 at a beat, rising to just under 1 before the next; 0 without a grid.
double BeatPhaseAt(const BeatGrid& grid, double ms);
// 0 at the beat that starts a bar, rising to just under 1 before the next
// bar; 0 without a grid.
double BarPhaseAt(const BarGrid& bars, double ms);

}  // namespace rv3::beats
