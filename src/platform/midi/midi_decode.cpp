// The MIDI 1.0 channel and system real-time messages, one message at a time
// (RtMidi hands over whole messages, so there is no running status).
#include "platform/midi/midi_decode.h"

#include <cstdio>

namespace rv3::midi {
namespace {

// How many data bytes follow a status byte; -1 for a status no message here has.
int DataBytesOf(uint8_t status) {
  // Channel messages are matched on their high nibble, so 0xB3 (a control change on channel 4)
  // gives 2; the 0xF0 family falls through to the exact matches below.
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
      return 2;
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      break;
  }
  // System statuses are matched whole, since their low nibble is not a channel; 0xF6 and the
  // real-time bytes carry no data.
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 1;
    case 0xF2:
      return 2;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
      return 0;
    default:
      return -1;  // system exclusive, its end, and the undefined ones
  }
}

// `value` is the second data byte: a note-on with velocity 0 is a note-off. Polyphonic and channel
// pressure (0xA0, 0xD0) come out as Other.
MidiKind ChannelKind(uint8_t status, int value) {
  switch (status & 0xF0) {
    case 0x80:
      return MidiKind::NoteOff;
    case 0x90:
      return value == 0 ? MidiKind::NoteOff : MidiKind::NoteOn;
    case 0xB0:
      return MidiKind::ControlChange;
    case 0xC0:
      return MidiKind::ProgramChange;
    case 0xE0:
      return MidiKind::PitchBend;
    default:
      return MidiKind::Other;
  }
}

MidiKind SystemKind(uint8_t status) {
  switch (status) {
    case 0xF8:
      return MidiKind::Clock;
    case 0xFA:
      return MidiKind::Start;
    case 0xFB:
      return MidiKind::Continue;
    case 0xFC:
      return MidiKind::Stop;
    case 0xF2:
      return MidiKind::SongPosition;
    default:
      return MidiKind::Other;
  }
}

// The event is left default-built, so callers must look at Error first.
DecodedMidi Refused(std::string why) { return {{}, std::move(why)}; }

}  // namespace

// The checks run in order: status byte, known length, exact size, then every data byte below 0x80;
// the first failure is the reason given.
DecodedMidi DecodeMidi(const MidiMessage& m) {
  if (m.Size == 0) return Refused("an empty message");
  const uint8_t status = m.Bytes[0];
  if (status < 0x80) return Refused("no status byte");
  const int data = DataBytesOf(status);
  if (data < 0) return Refused("a system exclusive or undefined message");
  // The size must equal 1 plus the data count: 0x90 0x3C alone is truncated, 0xC0 0x05 0x01 is too
  // long.
  if (m.Size < uint32_t(1 + data)) return Refused("a truncated message");
  if (m.Size > uint32_t(1 + data)) return Refused("a message longer than its kind");
  for (int i = 1; i <= data; ++i)
    if (m.Bytes[size_t(i)] > 0x7F) return Refused("a data byte above 127");
  const int first = data >= 1 ? m.Bytes[1] : 0, second = data >= 2 ? m.Bytes[2] : 0;
  MidiEvent e;
  e.Time = m.Time;
  if (status >= 0xF0) {
    e.Kind = SystemKind(status);
    // Song position sends its low seven bits first: 0x10 0x01 gives 16 | 1 << 7 = 144.
    if (e.Kind == MidiKind::SongPosition) e.Value = first | second << 7;
    return {e, {}};
  }
  e.Channel = status & 0x0F;
  e.Kind = ChannelKind(status, second);
  switch (status & 0xF0) {
    // Program change and channel pressure put their one byte in Number; Value keeps its default.
    case 0xC0:
    case 0xD0:
      e.Number = first;
      break;
    case 0xE0:
      // Pitch bend is low byte first, 14 bits: 0x00 0x40 gives 8192, the centre.
      e.Value = first | second << 7;
      break;
    default:
      e.Number = first, e.Value = second;
      break;
  }
  return {e, {}};
}

std::string MidiEventText(const MidiEvent& e) {
  // Channels are stored 0-15 and shown 1-16.
  const std::string ch = " ch " + std::to_string(e.Channel + 1);
  switch (e.Kind) {
    case MidiKind::NoteOn:
      return "note " + std::to_string(e.Number) + ch + " velocity " + std::to_string(e.Value);
    case MidiKind::NoteOff:
      return "note off " + std::to_string(e.Number) + ch;
    case MidiKind::ControlChange:
      return "cc " + std::to_string(e.Number) + ch + " value " + std::to_string(e.Value);
    case MidiKind::ProgramChange:
      return "program " + std::to_string(e.Number) + ch;
    case MidiKind::PitchBend:
      return "pitch bend" + ch + " value " + std::to_string(e.Value);
    case MidiKind::Clock:
      return "clock";
    case MidiKind::Start:
      return "start";
    case MidiKind::Continue:
      return "continue";
    case MidiKind::Stop:
      return "stop";
    case MidiKind::SongPosition:
      return "song position " + std::to_string(e.Value);
    case MidiKind::Other:
      break;
  }
  return "other";
}

std::string MidiBytesText(const MidiMessage& m) {
  std::string text;
  // Stops at Size or at the stored bytes, whichever ends first.
  for (uint32_t i = 0; i < m.Size && i < m.Bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", m.Bytes[i]);
    if (i) text += ' ';
    text += hex;
  }
  // The stored bytes end before Size, so the true length is named instead of printed.
  if (m.Size > m.Bytes.size()) text += " ... (" + std::to_string(m.Size) + " bytes)";
  return text;
}

}  // namespace rv3::midi
