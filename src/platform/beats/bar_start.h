// Which beat of a known beat grid starts a bar, found in the music itself:
// the beat where the low end (bass and kick) rises most, folded over the
// beats of a bar. Keeps no state between calls, so it may run on any thread;
// the grid itself is beat_detector's and beat_grid_fit's business.
#pragma once

#include <atomic>
#include <vector>

#include "platform/beats/beat_grid.h"

namespace rv3::beats {

// The rise of the low end's energy at each beat of `grid` (beat k at
// grid.firstBeatMs + k beats) over the mono samples, for every beat whose
// measuring windows lie inside the sound. Empty once `cancel` (may be null)
// is set.
std::vector<double> LowEndRiseAtBeats(const std::vector<float>& mono, int sampleRate, const BeatGrid& grid,
                                      const std::atomic<bool>* cancel = nullptr);

// The beat (0 to beatsPerBar - 1, counted from grid.firstBeatMs) that starts
// a bar: the one whose beats gather the most rise. 0 without a grid, without
// a difference between the beats, or once `cancel` is set.
int FindBarStartBeat(const std::vector<float>& mono, int sampleRate, const BeatGrid& grid, int beatsPerBar,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace rv3::beats
