// The author's corrections of the music's beat grid: a typed tempo, a tempo
// tapped along with the music, a nudge of the grid and the beat that starts
// a bar. Pure functions of the beats the timeline shows.
#pragma once

#include <optional>
#include <vector>

#include "tweak/music_analysis.h"

namespace rv3 {

// A pause longer than this between two taps begins a new series of taps.
inline constexpr double kTapSeriesGapMs = 2000.0;

// The grid at another tempo, its first beat kept where it was (brought back
// inside the new beat length). Nothing changes for a tempo outside
// [beats::kSlowestBpm, beats::kFastestBpm].
TimelineBeats WithTempo(TimelineBeats beats, double bpm);
// The grid moved later by `ms` (earlier when negative); the first beat stays
// inside [0, beat length).
TimelineBeats Nudged(TimelineBeats beats, double ms);
// `beat` (counted from the grid's first beat) starts a bar; taken modulo the
// beats of a bar.
TimelineBeats WithBarStart(TimelineBeats beats, int beat);

// The grid that a series of taps (running times in ms, in the order tapped)
// marks: the line through them by least squares, so that single early or late
// taps even out. The taps after the last gap of more than kTapSeriesGapMs
// count (and a step back in time, as after a jump, begins a new series); at
// least three are needed, and the tempo must lie in the settable range.
std::optional<beats::BeatGrid> GridFromTaps(const std::vector<double>& tapsMs);

}  // namespace rv3
