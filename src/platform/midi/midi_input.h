// MIDI input from one port: opened on JACK where a JACK server runs, else on
// the ALSA sequencer. Messages arrive on the MIDI library's thread and wait in
// a bounded queue until the main loop takes them. A port that goes away (a
// device unplugged, a JACK server that stops) is looked for again once a
// second, and the state says so; what the messages mean is left to the
// mappings above. Built with RtMidi (midi_input_rtmidi.cpp), or without MIDI
// (midi_input_none.cpp) where RtMidi is not built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi_message.h"

namespace rv3::midi {

// Whether this build reads MIDI at all.
bool MidiBuilt();
// The answer to --midi where MidiBuilt() is false.
inline constexpr const char* kMidiNotBuilt = "--midi: MIDI input is not in this build";

// The clock of MidiMessage::Time, in seconds.
double SteadySeconds();

class MidiInput {
 public:
  // `wanted` is --midi's PORT (midi_port_choice.h); nothing is opened until
  // the first Keep.
  explicit MidiInput(std::string wanted);
  ~MidiInput();
  MidiInput(const MidiInput&) = delete;
  MidiInput& operator=(const MidiInput&) = delete;

  // Looks after the connection, on the main loop's turn: at most once a
  // second it looks at the ports and opens, closes or reopens one.
  void Keep(double now);
  // Every message that arrived since the last call, oldest first.
  void Take(std::vector<MidiMessage>& out);

  bool Connected() const;
  // One line for the tweak window and the log: "MIDI: in from PORT (JACK)",
  // "MIDI: PORT is gone; waiting for it to come back", ...
  const std::string& StateLine() const;
  // Messages dropped because the main loop did not take them in time.
  size_t Dropped() const;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace rv3::midi
