// MIDI playing the show live (--midi): the input of one port, the show's
// mappings and the tempo sources, fed on every turn of the application loop
// before the frame is drawn. Composition only: reading MIDI is
// platform/midi's, the mappings and tempo are src/live's, applying the
// actions is LiveControl's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine_sink.h"
#include "core/scene_types.h"
#include "live/midi_controls.h"
#include "live/tempo_sources.h"
#include "performance/live_control.h"
#include "platform/midi/midi_input.h"

namespace rv3 {

class LiveMidi {
 public:
  // `runningMs` reads the show's running time now; `sink` logs the input's
  // states and what was refused. The mappings file is read at once.
  LiveMidi(LiveControl& live, const TScene1ParamBorders& borders, std::string port,
           std::function<double()> runningMs, EngineSink& sink);

  // Every message that arrived, decoded and handed on; once a second the
  // port and the mappings file are looked at again.
  void Turn();

  const midi::MidiInput& Input() const { return input_; }
  MidiControls& Controls() { return controls_; }
  TempoSources& Tempo() { return tempo_; }
  // Messages refused as malformed since the start.
  size_t Refused() const { return refused_; }

 private:
  TempoSources tempo_;
  MidiControls controls_;
  midi::MidiInput input_;
  std::function<double()> runningMs_;
  EngineSink& sink_;
  std::vector<midi::MidiMessage> batch_;
  std::string loggedState_, loggedNotice_;
  size_t refused_ = 0;
  double nextLook_ = 0.0;
};

}  // namespace rv3
