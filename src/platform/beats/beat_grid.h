// The beat grid of a piece of music as one record: its tempo, where one beat
// falls and which beats start a bar; shared by the detection, the beats file
// and the timeline. Holds the tempo's one conversion to milliseconds and the
// tempi a grid may have; finding and correcting a grid are left to others.
#pragma once

namespace rv3::beats {

// The tempi a grid may have, in beats per minute, and the longest bar.
inline constexpr int kSlowestBpm = 20;
inline constexpr int kFastestBpm = 400;
inline constexpr int kMostBeatsPerBar = 16;

// Beats per minute to the length of one beat in milliseconds, and back (the
// conversion is its own inverse).
constexpr double BeatMsAt(double bpm) { return 60000.0 / bpm; }
constexpr double BpmOfBeatMs(double beatMs) { return BeatMsAt(beatMs); }

constexpr bool TempoAllowed(double bpm) { return bpm >= kSlowestBpm && bpm <= kFastestBpm; }

// A regular grid of beats: bpm of them a minute, one of them at firstBeatMs,
// which lies in [0, one beat). found is false while the tempo is unknown.
struct BeatGrid {
  double bpm = 0.0;
  double firstBeatMs = 0.0;
  bool found = false;
  double BeatMs() const { return BeatMsAt(bpm); }
  bool operator==(const BeatGrid&) const = default;
};

// A beat grid and how its beats make bars.
struct BarGrid {
  BeatGrid Grid;
  int BeatsPerBar = 4;  // 1 to kMostBeatsPerBar
  // Which beat of the grid, counted from Grid.firstBeatMs, starts a bar:
  // 0 to BeatsPerBar - 1.
  int BarStartBeat = 0;
  bool operator==(const BarGrid&) const = default;
};

// The grid beat nearest to a time, in milliseconds.
double NearestGridBeatMs(const BeatGrid& grid, double ms);

}  // namespace rv3::beats
