// Decoding single MIDI messages: every kind a controller or a clock sends,
// and the malformed and truncated ones refused with their reason.
#include "platform/midi/midi_decode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace rv3::midi {
namespace {

// Copies the bytes into the message's fixed array; a nonzero size overrides their count, so
// FourBytes claims a fourth byte never set. Every message arrives at 12.5 so decoding can be seen
// to keep the time.
MidiMessage Bytes(std::initializer_list<int> bytes, uint32_t size = 0) {
  MidiMessage m;
  size_t i = 0;
  for (int b : bytes) m.Bytes[i++] = uint8_t(b);
  m.Size = size ? size : uint32_t(bytes.size());
  m.Time = 12.5;
  return m;
}

struct DecodeCase {
  const char* name;
  MidiMessage message;
  MidiKind kind;
  int channel, number, value;
};
// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodesMessage : public ::testing::TestWithParam<DecodeCase> {};

// The channel is the status byte's low nibble, 0xBF giving 15. Pitch bend joins low then high
// seven bits: 0x00, 0x40 gives 0x40 << 7 = 8192, and 0x7F, 0x01 gives 128 + 127 = 255; song
// position 0x10, 0x01 gives 16 + 128 = 144.
TEST_P(DecodesMessage, IntoItsEvent) {
  const DecodeCase& c = GetParam();
  const DecodedMidi d = DecodeMidi(c.message);
  // An empty Error means the message was accepted.
  ASSERT_EQ(d.Error, "");
  EXPECT_EQ(d.Event.Kind, c.kind);
  EXPECT_EQ(d.Event.Channel, c.channel);
  EXPECT_EQ(d.Event.Number, c.number);
  EXPECT_EQ(d.Event.Value, c.value);
  EXPECT_EQ(d.Event.Time, 12.5) << "the arrival time is kept";
}

// Each test's parameter name is its case's name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodesMessage,
    ::testing::Values(
        DecodeCase{"ControlChange", Bytes({0xB0, 7, 100}), MidiKind::ControlChange, 0, 7, 100},
        DecodeCase{"ControlChangeChannel16", Bytes({0xBF, 127, 0}), MidiKind::ControlChange, 15, 127, 0},
        DecodeCase{"NoteOn", Bytes({0x92, 60, 101}), MidiKind::NoteOn, 2, 60, 101},
        DecodeCase{"NoteOnVelocityZeroIsOff", Bytes({0x92, 60, 0}), MidiKind::NoteOff, 2, 60, 0},
        DecodeCase{"NoteOff", Bytes({0x83, 61, 64}), MidiKind::NoteOff, 3, 61, 64},
        DecodeCase{"ProgramChange", Bytes({0xC9, 5}), MidiKind::ProgramChange, 9, 5, 0},
        DecodeCase{"PitchBendAtRest", Bytes({0xE1, 0x00, 0x40}), MidiKind::PitchBend, 1, 0, 8192},
        DecodeCase{"PitchBendLowByteFirst", Bytes({0xE1, 0x7F, 0x01}), MidiKind::PitchBend, 1, 0, 255},
        DecodeCase{"ChannelPressureIsOther", Bytes({0xD4, 90}), MidiKind::Other, 4, 90, 0},
        DecodeCase{"PolyAftertouchIsOther", Bytes({0xA0, 60, 90}), MidiKind::Other, 0, 60, 90},
        DecodeCase{"Clock", Bytes({0xF8}), MidiKind::Clock, 0, 0, 0},
        DecodeCase{"Start", Bytes({0xFA}), MidiKind::Start, 0, 0, 0},
        DecodeCase{"Continue", Bytes({0xFB}), MidiKind::Continue, 0, 0, 0},
        DecodeCase{"Stop", Bytes({0xFC}), MidiKind::Stop, 0, 0, 0},
        DecodeCase{"SongPosition", Bytes({0xF2, 0x10, 0x01}), MidiKind::SongPosition, 0, 0, 144},
        DecodeCase{"ActiveSensingIsOther", Bytes({0xFE}), MidiKind::Other, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  MidiMessage message;
  const char* error;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusesMessage : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusesMessage, WithItsReason) {
  const RefusalCase& c = GetParam();
  EXPECT_EQ(DecodeMidi(c.message).Error, c.error);
}

// Each case fails one check: StatusAsData puts 0x90, above 127, where a data byte belongs, and
// FourBytes' size of 4 exceeds a control change's three.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusesMessage,
    ::testing::Values(
        RefusalCase{"Empty", Bytes({}), "an empty message"},
        RefusalCase{"DataByteFirst", Bytes({0x07, 0x40}), "no status byte"},
        RefusalCase{"ControlChangeWithoutValue", Bytes({0xB0, 7}), "a truncated message"},
        RefusalCase{"StatusAlone", Bytes({0x90}), "a truncated message"},
        RefusalCase{"ProgramChangeWithoutProgram", Bytes({0xC0}), "a truncated message"},
        RefusalCase{"ClockWithData", Bytes({0xF8, 1}), "a message longer than its kind"},
        RefusalCase{"ProgramChangeTooLong", Bytes({0xC0, 1, 2}), "a message longer than its kind"},
        RefusalCase{"FourBytes", Bytes({0xB0, 1, 2}, 4), "a message longer than its kind"},
        RefusalCase{"StatusAsData", Bytes({0xB0, 7, 0x90}), "a data byte above 127"},
        RefusalCase{"SystemExclusive", Bytes({0xF0, 1, 0xF7}), "a system exclusive or undefined message"},
        RefusalCase{"Undefined", Bytes({0xF4}), "a system exclusive or undefined message"}),
    [](const auto& info) { return std::string(info.param.name); });

// Channels print counted from 1, so status 0x99, channel 9, reads ch 10. Bytes print as two
// lowercase hex digits, and a size beyond the bytes given is shown as an ellipsis and the total.
TEST(MidiEventText, NamesChannelsFromOne) {
  EXPECT_EQ(MidiEventText(DecodeMidi(Bytes({0xB0, 7, 64})).Event), "cc 7 ch 1 value 64");
  EXPECT_EQ(MidiEventText(DecodeMidi(Bytes({0x99, 36, 100})).Event), "note 36 ch 10 velocity 100");
  EXPECT_EQ(MidiBytesText(Bytes({0xB0, 7, 0x90})), "b0 07 90");
  EXPECT_EQ(MidiBytesText(Bytes({0xB0, 7, 1}, 5)), "b0 07 01 ... (5 bytes)");
}

}  // namespace
}  // namespace rv3::midi
