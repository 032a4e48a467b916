// What a control's values mean beyond one message: 14-bit pairs of
// controllers and the steps of relative encoders.
#include <gtest/gtest.h>

#include "platform/midi/control_pairs.h"
#include "platform/midi/relative_encoder.h"

namespace rv3::midi {
namespace {

MidiEvent Cc(int channel, int number, int value) {
  return {MidiKind::ControlChange, channel, number, value, 0.0};
}

// The low half arrives on the controller 32 above, 39 for 7, and is reported under the high one;
// the high half alone gives 0x40 << 7 with zero low bits.
TEST(ControlPairs, HighHalfThenLowHalfMakeFourteenBits) {
  ControlPairs pairs;
  auto high = pairs.Take(Cc(0, 7, 0x40));
  ASSERT_TRUE(high);
  EXPECT_EQ(high->Controller, 7);
  EXPECT_EQ(high->Value, 0x40 << 7) << "the high half alone moves the whole range";
  auto low = pairs.Take(Cc(0, 39, 0x15));
  ASSERT_TRUE(low);
  EXPECT_EQ(low->Controller, 7);
  EXPECT_EQ(low->Value, 0x40 << 7 | 0x15);
  // The comma operator discards the first Take; 127 << 7 | 127 = 16383, the top of the range.
  auto top = (pairs.Take(Cc(0, 7, 127)), pairs.Take(Cc(0, 39, 127)));
  EXPECT_EQ(top->Value, kFourteenBitTop);
}

// Halves are kept per channel and per pair: channel 5's high half leaves channel 0's untouched.
TEST(ControlPairs, KeepsChannelsAndPairsApart) {
  ControlPairs pairs;
  pairs.Take(Cc(0, 1, 10));
  pairs.Take(Cc(5, 1, 99));
  EXPECT_EQ(pairs.Take(Cc(0, 33, 1))->Value, 10 << 7 | 1);
  EXPECT_EQ(pairs.Take(Cc(5, 33, 2))->Value, 99 << 7 | 2);
  // 34 pairs with 2, which has had no high half on channel 0.
  EXPECT_FALSE(pairs.Take(Cc(0, 34, 3))) << "a low half before its high half";
  EXPECT_FALSE(pairs.Take(Cc(0, 64, 127))) << "controllers from 64 have no pair";
  EXPECT_FALSE(pairs.Take({MidiKind::NoteOn, 0, 1, 10, 0.0}));
}

struct StepCase {
  RelativeForm form;
  int value, step;
};

// Two's complement maps 64 to 127 to the value minus 128 (120 gives -8); Offset64 subtracts 64 (0
// gives -64, 127 gives 63).
TEST(RelativeStep, BothCommonForms) {
  const StepCase cases[] = {
      {RelativeForm::TwosComplement, 0, 0},    {RelativeForm::TwosComplement, 1, 1},
      {RelativeForm::TwosComplement, 63, 63},  {RelativeForm::TwosComplement, 64, -64},
      {RelativeForm::TwosComplement, 127, -1}, {RelativeForm::TwosComplement, 120, -8},
      {RelativeForm::Offset64, 64, 0},         {RelativeForm::Offset64, 65, 1},
      {RelativeForm::Offset64, 63, -1},        {RelativeForm::Offset64, 0, -64},
      {RelativeForm::Offset64, 127, 63},
  };
  for (const StepCase& c : cases)
    EXPECT_EQ(RelativeStep(c.value, c.form), c.step) << RelativeFormName(c.form) << " value " << c.value;
}

TEST(RelativeStep, FormNamesReadBack) {
  for (RelativeForm f : {RelativeForm::TwosComplement, RelativeForm::Offset64})
    EXPECT_EQ(RelativeFormNamed(RelativeFormName(f)), f);
  // An unknown name gives an empty result.
  EXPECT_FALSE(RelativeFormNamed("binary"));
}

}  // namespace
}  // namespace rv3::midi
