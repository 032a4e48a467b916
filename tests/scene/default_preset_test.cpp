// The default working preset built when no preset file exists: the message
// box, the log line, and random base values inside each row's borders.
#include <gtest/gtest.h>

#include "support/scene_data.h"

namespace rv3 {
namespace {

TEST(DefaultWorkingPreset, ShowsTheMessageLogsAndDrawsInsideTheBorders) {
  testing::EngineInTempDir env;
  TForm1& form = *env.form;
  form.Show.ParamBorders = testing::NumberedBorders();
  // Row 1 has reversed borders and row 2 equal borders. Row 3's range holds only one float at or
  // above 0 and below 1e-45f, namely 0, so a draw that rounded up to the upper border would fail.
  form.Show.ParamBorders[1] = {"byte reversed", 5, 2, "c"};
  form.Show.ParamBorders[2] = {"word flat", 3, 3, "c"};
  form.Show.ParamBorders[3] = {"sing tiny", 0, 1e-45f, "c"};
  // Nonzero oscillator settings in row 0 show that building the preset resets them to 0.
  form.Show.ScenePreset[0].OscForm = 4;
  form.Show.ScenePreset[0].Osc1 = 1;
  for (int run = 0; run < 200; ++run) {
    form.Random.seed(run);
    form.BuildDefaultWorkingPreset();
    for (int i = 0; i < kParamCount; ++i) {
      const TScene1ParamBorder& b = form.Show.ParamBorders[i];
      const TScene1ParamInterface& p = form.Show.ScenePreset[i];
      EXPECT_EQ(p.Label, b.Label);
      EXPECT_EQ(p.OscForm, 0);
      EXPECT_EQ(p.Osc1, 0);
      EXPECT_EQ(p.Osc2, 0);
      // The half-open check only holds for ordered borders; the reversed and equal rows are
      // checked after the loop.
      if (b.MinVal < b.MaxVal) {
        EXPECT_GE(p.BaseVal, b.MinVal) << i;
        EXPECT_LT(p.BaseVal, b.MaxVal) << i;
      }
    }
    // The reversed row stays within (2, 5], its ends swapped from an ordered row's [min, max), and
    // the equal borders give exactly 3.
    EXPECT_LE(form.Show.ScenePreset[1].BaseVal, 5);
    EXPECT_GT(form.Show.ScenePreset[1].BaseVal, 2);
    EXPECT_EQ(form.Show.ScenePreset[2].BaseVal, 3);
  }
  EXPECT_TRUE(form.Show.ScenePresets.empty());
  EXPECT_EQ(form.Show.PresetCount, 0);
  // Each of the 200 builds shows the message, and none of them adds to the preset list.
  ASSERT_EQ(env.host.messages.size(), 200u);
  EXPECT_EQ(env.host.messages[0].text, "Loading Error: no scene1 presets found! Using default settings");
  EXPECT_EQ(env.host.messages[0].title, "plonix was here");
  EXPECT_EQ(env.host.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(env.LogLines()[0], "No presets found: random param settings");
}

TEST(DefaultWorkingPreset, DrawsFromTheSeededGenerator) {
  testing::EngineInTempDir env;
  env.form->Show.ParamBorders = testing::NumberedBorders();
  env.form->Random.seed(42);
  env.form->BuildDefaultWorkingPreset();
  const TScene1ParamIArray first = env.form->Show.ScenePreset;
  env.form->Random.seed(42);
  env.form->BuildDefaultWorkingPreset();
  int same = 0, aboveLower = 0;
  for (int i = 0; i < kParamCount; ++i) {
    same += first[i].BaseVal == env.form->Show.ScenePreset[i].BaseVal;
    aboveLower += first[i].BaseVal > env.form->Show.ParamBorders[i].MinVal;
  }
  // Identical results under the same seed show the draws come from form.Random. Most rows landing
  // above their lower border shows the draws are not all zero.
  EXPECT_EQ(same, kParamCount);
  EXPECT_GT(aboveLower, kParamCount / 2);  // not stuck at the lower borders
}

}  // namespace
}  // namespace rv3
