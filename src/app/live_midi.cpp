// A message's time is carried over from the MIDI clock to the running time
// by its age, so that a clock pulse keeps its place however late the loop
// takes it. A refused message is logged the first time only.
#include "app/live_midi.h"

#include "platform/midi/midi_decode.h"

namespace rv3 {

LiveMidi::LiveMidi(LiveControl& live, const TScene1ParamBorders& borders, std::string port,
                   std::function<double()> runningMs, EngineSink& sink)
    : tempo_(live),
      controls_(live, tempo_, borders),
      input_(std::move(port)),
      runningMs_(std::move(runningMs)),
      sink_(sink) {
  live.SetTapHandler([this](uint32_t now) { tempo_.Tap(now); });
  if (std::string error = controls_.Load(); !error.empty()) sink_.LogNotice("warning: " + error);
}

void LiveMidi::Turn() {
  const double now = midi::SteadySeconds();
  input_.Keep(now);
  if (now >= nextLook_) {
    nextLook_ = now + 1.0;
    controls_.Keep(now);
  }
  input_.Take(batch_);
  const double running = runningMs_();
  for (const midi::MidiMessage& m : batch_) {
    const midi::DecodedMidi d = midi::DecodeMidi(m);
    if (!d.Error.empty()) {
      if (refused_++ == 0) sink_.LogLine("MIDI: refused " + midi::MidiBytesText(m) + ": " + d.Error);
      continue;
    }
    controls_.Handle(d.Event, running - (now - m.Time) * 1000.0);
  }
  if (input_.StateLine() != loggedState_) sink_.LogLine(loggedState_ = input_.StateLine());
  if (controls_.Notice() != loggedNotice_) {
    loggedNotice_ = controls_.Notice();
    if (!loggedNotice_.empty()) sink_.LogLine("MIDI: " + loggedNotice_);
  }
}

}  // namespace rv3
