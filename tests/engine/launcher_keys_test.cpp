// The launcher at the keyboard: the Tab order over the enabled controls, the
// arrows on lists and radio buttons, Space on check boxes and buttons, Enter
// and Escape; each key runs the handlers a click runs.
#include "launcher/launcher_keys.h"

#include <gmock/gmock.h>

#include "support/launcher_fixture.h"

namespace rv3::testing {
namespace {

using L = LauncherControl;
using K = LauncherKey;

class LauncherKeysTest : public LauncherTest {
 protected:
  LauncherKeysTest() {
    config.adapters.push_back(config.adapters[0]);
    config.adapters[0].description = "first";
    config.adapters[1].description = "second";
    config.adapters[1].modes = {{800, 600, 60, D3DFMT_R5G6B5}};
    dir.Write("data/sceneseq1.txt", "show one\r\n");
    form.FormCreate({});
  }
  // The controls Tab visits from the start, once round.
  std::vector<L> TabOrder(K key = K::Tab) {
    std::vector<L> order;
    for (int i = 0; i < 20; ++i) {
      focus.Key(form, key);
      if (!order.empty() && focus.Focused() == order.front()) break;
      order.push_back(focus.Focused());
    }
    return order;
  }
  void FocusOn(L control) {
    for (int i = 0; i < 20 && focus.Focused() != control; ++i) focus.Key(form, K::Tab);
    ASSERT_EQ(focus.Focused(), control);
  }

  LauncherFocus focus;
};

TEST_F(LauncherKeysTest, TabVisitsTheEnabledControlsInDialogOrderAndShiftTabGoesBack) {
  EXPECT_EQ(focus.Focused(), L::start);  // the default button
  // Fullscreen: the window sizes and "Show some sats" are disabled, so are bbfx and the caps check.
  const std::vector<L> forward = {L::AdapterBox, L::SceneSeqBox, L::FullScreen, L::DisplayBox, L::Windowed,
                                  L::Loop,       L::Sound,       L::leavevol,   L::DemoExit,   L::start};
  EXPECT_EQ(TabOrder(), forward);
  ASSERT_EQ(focus.Focused(), L::AdapterBox);  // once round and one more
  const std::vector<L> backward = {L::start,    L::DemoExit,   L::leavevol,   L::Sound,       L::Loop,
                                   L::Windowed, L::DisplayBox, L::FullScreen, L::SceneSeqBox, L::AdapterBox};
  EXPECT_EQ(TabOrder(K::ShiftTab), backward);
}

TEST_F(LauncherKeysTest, ArrowsMoveAListsSelectionAndRunItsHandler) {
  FocusOn(L::SceneSeqBox);
  focus.Key(form, K::Down);
  EXPECT_EQ(form.Controls.SceneSeqBox.ItemIndex, 1);
  focus.Key(form, K::Right);  // stops at the last entry
  EXPECT_EQ(form.Controls.SceneSeqBox.ItemIndex, 1);
  focus.Key(form, K::Up);
  EXPECT_EQ(form.Controls.SceneSeqBox.ItemIndex, 0);

  FocusOn(L::AdapterBox);
  focus.Key(form, K::Down);
  EXPECT_EQ(form.Controls.AdapterBox.ItemIndex, 1);
  EXPECT_THAT(form.Controls.DisplayBox.Items, ::testing::ElementsAre("800x600, 16bit"));
  EXPECT_THAT(Log(), ::testing::Contains("display adapter change; rereading display modes"));
}

TEST_F(LauncherKeysTest, ArrowsOnARadioButtonChooseTheOther) {
  FocusOn(L::FullScreen);
  focus.Key(form, K::Down);
  EXPECT_EQ(focus.Focused(), L::Windowed);
  EXPECT_TRUE(form.Controls.Windowed.Checked);
  EXPECT_FALSE(form.Controls.FullScreen.Checked);
  EXPECT_TRUE(form.Controls.stats.Enabled);  // WindowedClick ran
  EXPECT_THAT(Log(), ::testing::Contains("windowed mode selected"));
  focus.Key(form, K::Left);
  EXPECT_EQ(focus.Focused(), L::FullScreen);
  EXPECT_TRUE(form.Controls.FullScreen.Checked);
  EXPECT_THAT(Log(), ::testing::Contains("fullscreen mode selected"));
}

TEST_F(LauncherKeysTest, SpaceTicksChoosesAndPresses) {
  FocusOn(L::Sound);
  focus.Key(form, K::Space);
  EXPECT_FALSE(form.Controls.Sound.Checked);
  EXPECT_FALSE(form.Controls.leavevol.Enabled);  // SoundClick ran
  FocusOn(L::Windowed);
  focus.Key(form, K::Space);
  EXPECT_TRUE(form.Controls.Windowed.Checked);
  FocusOn(L::DemoExit);
  EXPECT_EQ(focus.Key(form, K::Space), LauncherRequest::Exit);
  FocusOn(L::start);
  EXPECT_EQ(focus.Key(form, K::Space), LauncherRequest::Start);
}

TEST_F(LauncherKeysTest, EnterStartsAndEscapeExitsWhereverTheFocusIs) {
  for (L at : {L::SceneSeqBox, L::Loop, L::DemoExit}) {
    FocusOn(at);
    EXPECT_EQ(focus.Key(form, K::Enter), LauncherRequest::Start);
    EXPECT_EQ(focus.Key(form, K::Escape), LauncherRequest::Exit);
  }
}

TEST_F(LauncherKeysTest, AFocusedControlThatIsDisabledGivesTheFocusOn) {
  FocusOn(L::Windowed);
  focus.Key(form, K::Space);
  FocusOn(L::stats);
  FocusOn(L::FullScreen);
  focus.Key(form, K::Space);  // disables "Show some sats" and the window sizes
  focus.Focus(L::stats);
  focus.Key(form, K::Space);  // lands on the next enabled control first
  EXPECT_EQ(focus.Focused(), L::Loop);
  EXPECT_FALSE(form.Controls.stats.Checked);
  EXPECT_TRUE(form.Controls.Loop.Checked);
}

}  // namespace
}  // namespace rv3::testing
