// The morph against interpolations worked by hand: a 4-beat morph at 120 bpm
// (2000 ms) from 1000 ms, linear and eased; choices and formulas switching at
// the midpoint; whole values rounded.
#include "performance/preset_morph.h"

#include <gtest/gtest.h>

namespace rv3 {
namespace {

// Indices of the four parameters given their own types below; every other parameter keeps the
// "sing other" border.
constexpr int kSize = 0, kRed = 1, kKind = 2, kFlag = 3;

class PresetMorphTest : public ::testing::Test {
 protected:
  PresetMorphTest() {
    // Fill every border first so the parameters not named above still have a 0..100 sing border.
    for (auto& b : borders) b = {"sing other", 0, 100, "c"};
    borders[kSize] = {"sing size", -10, 40, "c"};
    borders[kRed] = {"byte clear colour red", 0, 255, "c"};
    borders[kKind] = {"byte shape kind", 0, 6, "c"};
    borders[kFlag] = {"bool fog enable", 0, 1, "c"};
    // Both presets carry the labels, so the morph's result can be checked for keeping them.
    for (int i = 0; i < kParamCount; ++i) morph.From[i].Label = morph.To[i].Label = borders[i].Label;
    Set(morph.From, 10, 0, 1, 0);
    Set(morph.To, 30, 255, 5, 1);
    // The size parameter's oscillator: the form 1 to 3 is a choice and should switch, while Osc1 2
    // to 6 and Osc2 -4 to 4 should pass smoothly.
    morph.From[kSize].OscForm = 1;
    morph.From[kSize].Osc1 = 2;
    morph.From[kSize].Osc2 = -4;
    morph.To[kSize].OscForm = 3;
    morph.To[kSize].Osc1 = 6;
    morph.To[kSize].Osc2 = 4;
    // Start 1000 and length 2000 put the midpoint at 2000 ms and the end at 3000 ms.
    morph.StartMs = 1000;
    morph.LengthMs = 2000;
  }
  static void Set(TScene1ParamIArray& p, float size, float red, float kind, float flag) {
    p[kSize].BaseVal = size;
    p[kRed].BaseVal = red;
    p[kKind].BaseVal = kind;
    p[kFlag].BaseVal = flag;
  }
  TScene1ParamIArray At(double ms) const { return MorphedPreset(morph, ms, borders); }

  TScene1ParamBorders borders;
  PresetMorph morph;
};

TEST_F(PresetMorphTest, LinearPassesContinuousValuesAndSwitchesChoicesAtTheMidpoint) {
  struct Row {
    double ms;
    float size, red, kind, flag, osc1, osc2;
    int form;
  };
  // t = (ms - 1000) / 2000. At 1999, t = 0.4995: size 10 + 20t = 19.99, red 255t = 127.37 rounds
  // to 127, osc1 2 + 4t = 3.998. Kind, flag and form still hold the first preset's values there.
  for (const Row& r : {Row{900, 10, 0, 1, 0, 2, -4, 1},    // before the start: the first preset
                       Row{1000, 10, 0, 1, 0, 2, -4, 1},   // t = 0
                       Row{1500, 15, 64, 1, 0, 3, -2, 1},  // t = 1/4: 63.75 rounds to 64
                       Row{1999, 19.99f, 127, 1, 0, 3.998f, -0.004f, 1},  // just before the midpoint
                       Row{2000, 20, 128, 5, 1, 4, 0, 3},  // the midpoint: 127.5 rounds up, choices switch
                       Row{2500, 25, 191, 5, 1, 5, 2, 3},  // t = 3/4: 191.25
                       Row{3000, 30, 255, 5, 1, 6, 4, 3},  // the end
                       Row{9000, 30, 255, 5, 1, 6, 4, 3}}) {
    SCOPED_TRACE(r.ms);
    const auto p = At(r.ms);
    // Continuous values are checked within 1e-4; rounded and chosen values must match exactly.
    EXPECT_NEAR(p[kSize].BaseVal, r.size, 1e-4);
    EXPECT_EQ(p[kRed].BaseVal, r.red);
    EXPECT_EQ(p[kKind].BaseVal, r.kind);
    EXPECT_EQ(p[kFlag].BaseVal, r.flag);
    EXPECT_NEAR(p[kSize].Osc1, r.osc1, 1e-4);
    EXPECT_NEAR(p[kSize].Osc2, r.osc2, 1e-4);
    EXPECT_EQ(p[kSize].OscForm, r.form);
    EXPECT_EQ(p[kSize].Label, "sing size");
  }
}

TEST_F(PresetMorphTest, EasedFollowsSmoothstepAndKeepsTheMidpointSwitch) {
  morph.Curve = MorphCurve::Eased;
  // t = 1/4: 3/16 - 2/64 = 0.15625; t = 3/4: 0.84375.
  struct Row {
    double ms, progress;
    float size;
  };
  // Size is 10 + 20 × progress, so 0.15625 gives 13.125 and 0.84375 gives 26.875.
  for (const Row& r : {Row{1500, 0.15625, 13.125f}, Row{2000, 0.5, 20}, Row{2500, 0.84375, 26.875f}}) {
    SCOPED_TRACE(r.ms);
    EXPECT_DOUBLE_EQ(MorphProgress(morph, r.ms), r.progress);
    EXPECT_NEAR(At(r.ms)[kSize].BaseVal, r.size, 1e-4);
  }
  // Eased progress also reaches 0.5 only at 2000 ms, so the choice still switches exactly at the
  // time midpoint.
  EXPECT_EQ(At(1999)[kKind].BaseVal, 1);
  EXPECT_EQ(At(2000)[kKind].BaseVal, 5);
}

TEST_F(PresetMorphTest, ValuesStayInsideTheirBordersWhenAPresetHoldsOneOutside) {
  // Unclamped, the linear value at 2000 ms would be (10 + 90) / 2 = 50.
  morph.To[kSize].BaseVal = 90;  // outside -10..40, as a hand-edited file may hold
  for (double ms = 1000; ms < 3000; ms += 100) EXPECT_LE(At(ms)[kSize].BaseVal, 40) << ms;
}

TEST_F(PresetMorphTest, AMorphOfNoLengthSwitchesOnItsBeat) {
  // With no length, the first preset holds until the start and the second holds from the start
  // itself, for amounts and choices alike.
  morph.LengthMs = 0;
  EXPECT_EQ(At(999)[kSize].BaseVal, 10);
  EXPECT_EQ(At(1000)[kSize].BaseVal, 30);
  EXPECT_EQ(At(1000)[kKind].BaseVal, 5);
}

}  // namespace
}  // namespace rv3
