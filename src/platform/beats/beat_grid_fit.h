// The beat grid of a piece of music fitted from its detected onsets: the tempo
// and the phase that explain the onsets of the whole track best. Pure
// arithmetic; finding the onsets in the sound is beat_detector's business.
#pragma once

#include <vector>

#include "platform/beats/beat_grid.h"

namespace rv3::beats {

// One detected onset: when it starts and how strongly (any positive scale).
struct Onset {
  double seconds = 0.0;
  double strength = 0.0;
};

// The tempi the fit chooses among, in beats per minute. A tempo and its
// double can both lie inside; the fit's score tells them apart.
inline constexpr double kMinBpm = 60.0;
inline constexpr double kMaxBpm = 200.0;

// Fits the grid to onsets detected over a track of durationSeconds; found is
// false when the onsets show no regular beat.
BeatGrid FitBeatGrid(const std::vector<Onset>& onsets, double durationSeconds);

}  // namespace rv3::beats
