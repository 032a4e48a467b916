// The beat grid of a piece of music fitted from its detected onsets: the tempo
// and the phase that explain the onsets of the whole track best. Pure
// arithmetic; finding the onsets in the sound is beat_detector's business.
#pragma once

#include <vector>

namespace rv3::beats {

// One detected onset: when it starts and how strongly (any positive scale).
struct Onset {
  double seconds = 0.0;
  double strength = 0.0;
};

// A regular grid of beats: one every beatMs, one of them at firstBeatMs, which
// lies in [0, beatMs). found is false when the onsets show no regular beat.
struct BeatGrid {
  double bpm = 0.0;
  double beatMs = 0.0;
  double firstBeatMs = 0.0;
  bool found = false;
};

// The tempi the fit chooses among, in beats per minute. A tempo and its
// double can both lie inside; the fit's score tells them apart.
inline constexpr double kMinBpm = 60.0;
inline constexpr double kMaxBpm = 200.0;

// Fits the grid to onsets detected over a track of durationSeconds.
BeatGrid FitBeatGrid(const std::vector<Onset>& onsets, double durationSeconds);

// The grid beat nearest to a time, in milliseconds.
double NearestGridBeatMs(const BeatGrid& grid, double ms);

}  // namespace rv3::beats
