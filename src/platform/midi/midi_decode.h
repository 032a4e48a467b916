// Decoding one MIDI message into an event, refusing what is malformed or
// truncated with a reason. Pure; combining controls into 14-bit values and
// reading relative encoders are control_pairs' and relative_encoder's.
#pragma once

#include <string>

#include "platform/midi/midi_message.h"

namespace rv3::midi {

struct DecodedMidi {
  MidiEvent Event;
  std::string Error;  // not empty: the message is refused and Event means nothing
};

DecodedMidi DecodeMidi(const MidiMessage& message);

// "cc 7 ch 1 value 64", "note 60 ch 10 velocity 100", "clock": an event as the
// tweak window and the log name it.
std::string MidiEventText(const MidiEvent& event);

// The message's bytes in hex, "b0 07 40", for a refusal's text.
std::string MidiBytesText(const MidiMessage& message);

}  // namespace rv3::midi
