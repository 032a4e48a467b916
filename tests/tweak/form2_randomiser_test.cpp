// The randomiser: chosen categories, probability and strength, random
// oscillators, and the low-fps watch driven by the one-second timer.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

// Each test starts from a created tweak window and steers the randomiser through its controls.
class RandomiserTest : public TweakTest {
 protected:
  RandomiserTest() { Create(); }
  // Toggles every list item whose text equals `category`. It sets nothing directly, so calling it
  // twice for one category turns it off again.
  void Choose(const std::string& category) {
    for (size_t i = 0; i < form2.RandCategories.Items.size(); ++i)
      if (form2.RandCategories.Items[i] == category) form2.UserToggleCategory(static_cast<int>(i));
  }
  // Possibility is shown as "p" and variation as "v" on the rand button.
  void SetPercents(int p, int v) {
    form2.UserSetPosition(form2.Possibility, p);
    form2.UserSetPosition(form2.variation, v);
  }
  // Parameters whose base value or oscillator differs from `before`.
  std::vector<int> Changed(const TScene1ParamIArray& before) const {
    // Compares the base value and the three oscillator fields only, so a changed label is not
    // counted.
    std::vector<int> changed;
    for (int i = 0; i < kParamCount; ++i) {
      const auto& a = before[i];
      const auto& b = form1.Show.ScenePreset[i];
      if (a.BaseVal != b.BaseVal || a.OscForm != b.OscForm || a.Osc1 != b.Osc1 || a.Osc2 != b.Osc2)
        changed.push_back(i);
    }
    return changed;
  }
};

// A position above 100 is held at 100, so 150 shows as 100%.
TEST_F(RandomiserTest, ScrollBarsWriteTheirPercentsOnTheRandButton) {
  SetPercents(30, 50);
  EXPECT_EQ(form2.Button1.Caption, "r (p: 30% v: 50%)");
  form2.UserSetPosition(form2.Possibility, 100);
  EXPECT_EQ(form2.Button1.Caption, "r (p: 100% v: 50%)");
  form2.UserSetPosition(form2.variation, 150);  // kept within the range
  EXPECT_EQ(form2.Button1.Caption, "r (p: 100% v: 100%)");
}

// Inverting after choosing "shape" leaves only the second of six items off, so "shape" is the
// second category.
TEST_F(RandomiserTest, CategoryButtonsSelectNoneAllAndInvert) {
  Choose("shape");
  form2.UserClick(form2.AllOptionsInv);
  EXPECT_EQ(form2.RandCategories.Selected, (std::vector<bool>{true, false, true, true, true, true}));
  form2.UserClick(form2.AllOptionsOff);
  EXPECT_EQ(form2.RandCategories.Selected, std::vector<bool>(6, false));
  form2.UserClick(form2.AllOptionsOn);
  EXPECT_EQ(form2.RandCategories.Selected, std::vector<bool>(6, true));
}

// At probability 0, twenty passes with every category and random oscillators on leave the preset
// unchanged.
TEST_F(RandomiserTest, AtProbabilityZeroNothingChanges) {
  form2.UserClick(form2.AllOptionsOn);
  SetPercents(0, 100);
  form2.RandOsc.Checked = true;
  auto before = form1.Show.ScenePreset;
  for (int pass = 0; pass < 20; ++pass) form2.RandomizeParams();
  EXPECT_TRUE(Changed(before).empty());
}

// No category is chosen, yet the generator must advance by exactly kParamCount draws from 0..99.
// Each parameter's chance is drawn even when its category is not chosen.
TEST_F(RandomiserTest, WithoutACategoryNothingChangesButEveryChanceIsDrawn) {
  SetPercents(100, 100);
  auto before = form1.Show.ScenePreset;
  std::mt19937 expected = form1.Random;
  std::uniform_int_distribution<int> percent(0, 99);
  for (int i = 0; i < kParamCount; ++i) percent(expected);
  form2.RandomizeParams();
  EXPECT_TRUE(Changed(before).empty());
  EXPECT_EQ(form1.Random, expected);
}

// Over 50 passes with misc and colour chosen, unchosen parameters keep their start values. Chosen
// ones stay within MinVal..MaxVal and differ from the start by whole numbers.
TEST_F(RandomiserTest, AtFullProbabilityOnlyTheChosenCategoriesMoveByWholeStepsWithinBorders) {
  Choose("misc");
  Choose("colour");
  SetPercents(100, 100);
  auto start = form1.Show.ScenePreset;
  for (int pass = 0; pass < 50; ++pass) {
    form2.RandomizeParams();
    for (int i = 0; i < kParamCount; ++i) {
      const auto& row = form1.Show.ParamBorders[i];
      float value = form1.Show.ScenePreset[i].BaseVal;
      bool chosen = row.Category == "misc" || row.Category == "colour";
      if (!chosen) {
        EXPECT_EQ(value, start[i].BaseVal) << i;
        continue;
      }
      EXPECT_GE(value, row.MinVal) << i;
      EXPECT_LE(value, row.MaxVal) << i;
      EXPECT_EQ(value - start[i].BaseVal, std::round(value - start[i].BaseVal)) << i;
    }
  }
  // The sum of parameters 0, 50 and 20 must differ from the start, which proves at least one of
  // them moved.
  EXPECT_NE(form1.Show.ScenePreset[0].BaseVal + form1.Show.ScenePreset[50].BaseVal +
                form1.Show.ScenePreset[20].BaseVal,
            start[0].BaseVal + start[50].BaseVal + start[20].BaseVal);
  // RandOsc is left unchecked here, so no formula is set.
  for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(form1.Show.ScenePreset[i].OscForm, 0);
}

// At variation 0 no base value moves. With RandOsc toggled on and chance 100, each misc parameter
// gets formula 1..6, Osc1 0.001 and Osc2 of 1, 2 or 3.
TEST_F(RandomiserTest, VariationZeroMovesNothingButOscillatorsStillChange) {
  Choose("misc");
  SetPercents(100, 0);
  form2.UserToggleCheck(form2.RandOsc);
  auto before = form1.Show.ScenePreset;
  form2.RandomizeParams();
  for (int i = 0; i < kParamCount; ++i) {
    const auto& p = form1.Show.ScenePreset[i];
    EXPECT_EQ(p.BaseVal, before[i].BaseVal);
    if (form1.Show.ParamBorders[i].Category != "misc") continue;
    EXPECT_GE(p.OscForm, 1);  // chance 100: always a random oscillator
    EXPECT_LE(p.OscForm, 6);
    EXPECT_EQ(p.Osc1, 0.001f);
    EXPECT_TRUE(p.Osc2 == 1 || p.Osc2 == 2 || p.Osc2 == 3);
  }
}

TEST_F(RandomiserTest, HalfStepsRoundToEven) {
  // Parameter 5: base 3,5 with upper border 5 and lower border 3,5, so only
  // k = 0 or 1 can be drawn; at 50 percent both give a step of 0.
  form1.Show.ParamBorders[5].MinVal = 3.5f;
  form1.Show.ScenePreset[5].BaseVal = 3.5f;
  Choose("shape");
  // Runs 60 passes at the given variation and collects every value parameter 5 takes.
  auto valuesSeen = [&](int variation) {
    SetPercents(100, variation);
    std::set<float> seen;
    for (int pass = 0; pass < 60; ++pass) {
      form2.RandomizeParams();
      seen.insert(form1.Show.ScenePreset[5].BaseVal);
    }
    return seen;
  };
  EXPECT_EQ(valuesSeen(50), std::set<float>{3.5f});
  // At 51 percent k = 1 gives a step of 1: up to 4,5 and down again.
  EXPECT_EQ(valuesSeen(51), (std::set<float>{3.5f, 4.5f}));
}

// Parameter 5 starts above its borders and parameter 4 below theirs. Twenty passes collect the
// values each of them takes.
TEST_F(RandomiserTest, ABaseValueOutsideItsBordersMovesOnlyTowardsThem) {
  form1.Show.ScenePreset[5].BaseVal = 40;   // above its borders 0..5
  form1.Show.ScenePreset[4].BaseVal = -40;  // below its borders -10..10
  Choose("shape");
  SetPercents(100, 100);
  std::set<float> above, below;
  for (int pass = 0; pass < 20; ++pass) {
    form2.RandomizeParams();
    above.insert(form1.Show.ScenePreset[5].BaseVal);
    below.insert(form1.Show.ScenePreset[4].BaseVal);
  }
  // Never further out, never past the far border, and moved at least once.
  EXPECT_LE(*above.rbegin(), 40.0f);
  EXPECT_GE(*above.begin(), 0.0f);
  EXPECT_LT(*above.begin(), 40.0f);
  EXPECT_GE(*below.begin(), -40.0f);
  EXPECT_LE(*below.rbegin(), 10.0f);
  EXPECT_GT(*below.rbegin(), -40.0f);
}

// With low-fps detection on, Rand disables Button1 and TimeScale and enables Timer1. It also keeps
// renderedFrames (500) as the baseline for counting frames.
TEST_F(RandomiserTest, RandStartsTheLowFpsWatchAndTheTimerEndsIt) {
  Choose("misc");
  SetPercents(100, 100);
  form1.Clock.renderedFrames = 500;
  form1.Clock.runningTime = 5000;
  form2.UserClick(form2.Button1);
  EXPECT_FALSE(form2.Button1.Enabled);
  EXPECT_FALSE(form2.TimeScale.Enabled);
  EXPECT_TRUE(form2.Timer1.Enabled);
  EXPECT_TRUE(form2.LowFpsActive);
  EXPECT_EQ(form2.LowFpsFrames, 500u);

  // The timer looks once a second.
  form2.Idle(10000);
  // 10999 is 999 ms after the first idle turn at 10000, so the timer does not look yet.
  form2.Idle(10999);
  EXPECT_EQ(form2.LowFpsFrames, 500u);
  // Five frames in that second: too slow, another pass.
  form1.Clock.renderedFrames = 505;
  auto before = form1.Show.ScenePreset;
  // At 11000 a second has passed, and 505 - 500 = 5 frames is too few. Another pass runs, and 505
  // becomes the new baseline.
  form2.Idle(11000);
  EXPECT_EQ(form2.LowFpsFrames, 505u);
  EXPECT_FALSE(Changed(before).empty());
  EXPECT_TRUE(form2.Timer1.Enabled);
  // Ten frames: the watch is over.
  form1.Clock.renderedFrames = 515;
  // 515 - 505 = 10 frames: the watch ends, and Button1 and TimeScale are enabled again.
  form2.Idle(12000);
  EXPECT_FALSE(form2.Timer1.Enabled);
  EXPECT_TRUE(form2.Button1.Enabled);
  EXPECT_TRUE(form2.TimeScale.Enabled);
}

// One timer call: the clock's running time and frame count, the baseline, and whether the watch
// ends.
struct WatchCase {
  const char* name;
  uint32_t runningTime, renderedFrames, lowFpsFrames;
  bool ends;
};

// A running time under 1000 ms ends the watch, and so does a frame count below the baseline, as
// after a restart. 409 - 400 = 9 frames goes on and takes 409 as the new baseline. 10 frames ends
// the watch, and an ended watch keeps its old baseline.
TEST_F(RandomiserTest, TimerLooksEndOrGoOn) {
  const WatchCase cases[] = {
      {"first second of a show", 999, 3, 2, true},
      {"show restarted: fewer frames than before", 5000, 10, 400, true},
      {"nine frames", 5000, 409, 400, false},
      {"ten frames", 5000, 410, 400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form2.Timer1.Enabled = true;
    form2.LowFpsActive = true;
    form1.Clock.runningTime = c.runningTime;
    form1.Clock.renderedFrames = c.renderedFrames;
    form2.LowFpsFrames = c.lowFpsFrames;
    form2.Timer1Timer();
    EXPECT_EQ(form2.Timer1.Enabled, !c.ends);
    EXPECT_EQ(form2.LowFpsFrames, c.ends ? c.lowFpsFrames : c.renderedFrames);
  }
}

// With SkipLowFps toggled, Rand makes one pass only: the timer stays off, the button stays enabled
// and no watch is active.
TEST_F(RandomiserTest, WithoutLowFpsDetectionRandIsOnePass) {
  form2.UserToggleCheck(form2.SkipLowFps);
  form2.UserClick(form2.Button1);
  EXPECT_FALSE(form2.Timer1.Enabled);
  EXPECT_TRUE(form2.Button1.Enabled);
  EXPECT_FALSE(form2.LowFpsActive);
}

}  // namespace
}  // namespace rv3::testing
