// One MIDI message as it arrives and what it means: the raw bytes with their
// time of arrival, and the decoded event. Decoding is midi_decode's; the
// meaning of a control for the show is left to the mappings above.
#pragma once

#include <array>
#include <cstdint>

namespace rv3::midi {

// The bytes of one message (channel and clock messages are at most three
// bytes; Size counts all of them, so a longer one can be refused) and the
// time it arrived, in seconds of SteadySeconds() (midi_input.h).
struct MidiMessage {
  std::array<uint8_t, 3> Bytes{};
  uint32_t Size = 0;
  double Time = 0.0;
};

enum class MidiKind {
  NoteOn,         // Number: note, Value: velocity 1-127
  NoteOff,        // a note on with velocity 0 as well
  ControlChange,  // Number: controller 0-127, Value 0-127
  ProgramChange,  // Number: program 0-127
  PitchBend,      // Value: 0-16383, 8192 at rest
  Clock,          // 24 a quarter note
  Start,          // the song from its beginning
  Continue,       // the song from where it stopped
  Stop,
  SongPosition,  // Value: sixteenth notes from the song's start
  Other,         // understood, used by nothing here (aftertouch, active sensing, reset)
};

struct MidiEvent {
  MidiKind Kind = MidiKind::Other;
  int Channel = 0;  // 0-15 (shown as 1-16); 0 for the system messages
  int Number = 0;
  int Value = 0;
  double Time = 0.0;
};

}  // namespace rv3::midi
