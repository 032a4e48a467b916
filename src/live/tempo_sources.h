// The show's tempo sources, one at a time: the music's detected or corrected
// beat grid (the default), tap tempo, or a MIDI clock. Taps and clock pulses
// are always counted, so that a source chosen later is ready at once; only
// the chosen one tells LiveControl of its tempo, and a MIDI clock chosen
// drives the transport with its Start, Stop and Continue.
#pragma once

#include <string>
#include <string_view>

#include "core/tempo_source.h"
#include "performance/live_control.h"
#include "platform/beats/clock_tempo.h"
#include "platform/beats/tap_tempo.h"
#include "platform/midi/midi_message.h"

namespace rv3 {

// "beat grid", "tap", "MIDI clock": the names in the tweak window's combo.
std::string_view TempoSourceName(TempoSource source);

class TempoSources {
 public:
  explicit TempoSources(LiveControl& live) : live_(live) {}

  // Choosing the beat grid again hands LiveControl a reading of 0 bpm: the
  // music's own grid from then on.
  void Choose(TempoSource source);
  TempoSource Chosen() const { return chosen_; }

  // A tap at `runningMs`.
  void Tap(double runningMs);
  // A MIDI clock, start, continue or stop message that arrived at `runningMs`.
  void Clock(const midi::MidiEvent& event, double runningMs);

  // What the chosen source reads: "beat grid", "tap: 121.3 bpm (5 taps)",
  // "MIDI clock: 120.0 bpm, stopped", "MIDI clock: no clock".
  std::string Line() const;

 private:
  void Tell(const beats::BeatGrid& grid);

  LiveControl& live_;
  TempoSource chosen_ = TempoSource::BeatGrid;
  beats::TapTempo taps_;
  beats::ClockTempo clock_;
  long long toldBeat_ = -1;  // the clock's beat last told, so that it tells once a beat
};

}  // namespace rv3
