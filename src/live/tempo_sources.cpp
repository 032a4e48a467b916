// The clock tells its tempo once a beat (not at each of its 24 pulses); a tap
// tells at once.
#include "live/tempo_sources.h"

#include "scene/number_text.h"

namespace rv3 {

// TempoSource::BeatGrid falls through to the default name.
std::string_view TempoSourceName(TempoSource source) {
  switch (source) {
    case TempoSource::Tap:
      return "tap";
    case TempoSource::MidiClock:
      return "MIDI clock";
    case TempoSource::BeatGrid:
      break;
  }
  return "beat grid";
}

void TempoSources::Choose(TempoSource source) {
  // Choosing the source already chosen does nothing, so choosing the beat grid twice does not send
  // 0 bpm twice.
  if (source == chosen_) return;
  chosen_ = source;
  // Resetting the beat last told lets the clock tell again on its next beat.
  toldBeat_ = -1;
  // The empty reading is 0 bpm, which sends LiveControl back to the music's grid.
  if (source == TempoSource::BeatGrid) live_.TempoChanged({});
  // Taps and pulses counted before the choice let a found grid be told at once.
  if (source == TempoSource::Tap) Tell(taps_.Grid());
  if (source == TempoSource::MidiClock) {
    Tell(clock_.Grid());
    // Recording the clock's current beat means the next tell comes at the next beat, not the next
    // pulse.
    toldBeat_ = clock_.Beat();
  }
}

void TempoSources::Tell(const beats::BeatGrid& grid) {
  if (grid.found) live_.TempoChanged({grid.bpm, grid.firstBeatMs});
}

void TempoSources::Tap(double runningMs) {
  taps_.Tap(runningMs);
  if (chosen_ == TempoSource::Tap) Tell(taps_.Grid());
}

void TempoSources::Clock(const midi::MidiEvent& e, double runningMs) {
  const bool chosen = chosen_ == TempoSource::MidiClock;
  switch (e.Kind) {
    case midi::MidiKind::Clock:
      clock_.Pulse(runningMs);
      // The clock tells only when its beat number changes: at 24 pulses a beat, once every 24
      // pulses.
      if (chosen && clock_.Grid().found && clock_.Beat() != toldBeat_) {
        toldBeat_ = clock_.Beat();
        Tell(clock_.Grid());
      }
      break;
    case midi::MidiKind::Start:
      clock_.Start();
      toldBeat_ = -1;
      // Start jumps to running time 0 and then runs, in that order, and the outcomes are dropped.
      // The clock itself is restarted whether or not it is chosen.
      if (chosen) live_.Apply({ControlVerb::Jump, -1, 0.0}), live_.Apply({ControlVerb::Pause, -1, 0.0});
      break;
    case midi::MidiKind::Continue:
      clock_.Continue();
      // Continue runs and Stop pauses without moving the running time.
      if (chosen) live_.Apply({ControlVerb::Pause, -1, 0.0});
      break;
    case midi::MidiKind::Stop:
      clock_.Stop();
      if (chosen) live_.Apply({ControlVerb::Pause, -1, 1.0});
      break;
    default:
      break;
  }
}

std::string TempoSources::Line() const {
  switch (chosen_) {
    case TempoSource::Tap: {
      const beats::BeatGrid g = taps_.Grid();
      // A grid is only found after at least two taps.
      if (!g.found) return "tap: tap at least twice";
      return "tap: " + FixedText(g.bpm, 6, 1) + " bpm (" + std::to_string(taps_.Taps()) + " taps)";
    }
    case TempoSource::MidiClock: {
      const beats::BeatGrid g = clock_.Grid();
      if (!g.found) return "MIDI clock: no clock";
      return "MIDI clock: " + FixedText(g.bpm, 6, 1) + " bpm" + (clock_.Running() ? "" : ", stopped");
    }
    case TempoSource::BeatGrid:
      break;
  }
  return "beat grid";
}

}  // namespace rv3
