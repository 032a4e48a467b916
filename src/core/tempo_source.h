// Where a show's tempo comes from: the music's detected or corrected beat
// grid, tap tempo, or a MIDI clock. The command line chooses one for a show
// run; following the chosen one is the live layer's TempoSources.
#pragma once

namespace rv3 {

enum class TempoSource { BeatGrid, Tap, MidiClock };
inline constexpr int kTempoSourceCount = 3;

}  // namespace rv3
