// An edit in the tweak window shows in the next frame record: in tweak mode
// the frame builder evaluates the working preset as the window left it.
#include <gtest/gtest.h>

#include <cmath>

#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

class FrameTest : public TweakTest {
 protected:
  FrameTest() { Create(); }
  TScene1Frame NextFrame(uint32_t entryTime = 0) {
    form1.Clock.EntryTime = entryTime;
    TScene1Frame frame{};
    form1.BuildFrame(0, 0, form1.Show.DemoLength, int32_t(entryTime), frame);
    return frame;
  }
};

TEST_F(FrameTest, ABaseValueEditChangesTheNextFrame) {
  EXPECT_EQ(NextFrame().ClearRed, 1);
  Select(0);
  form2.UserEditText(form2.BaseVal, "200");
  EXPECT_EQ(NextFrame().ClearRed, 200);
  EXPECT_EQ(NextFrame().ClearRed, 200);  // the builder does not overwrite it
  form2.UserKeyDown(kKeyZ, true);
  EXPECT_EQ(NextFrame().ClearRed, 1);
}

TEST_F(FrameTest, AnOscillatorEditMovesTheValueWithTime) {
  Select(4);
  form2.UserEditText(form2.BaseVal, "1");
  form2.UserChooseFormula(1);
  form2.UserEditText(form2.Osc1, "0,001");
  form2.UserEditText(form2.Osc2, "2");
  EXPECT_FLOAT_EQ(NextFrame(0).ShapeParam1, 1.0f);
  EXPECT_NEAR(NextFrame(1571).ShapeParam1, 1.0f + 2.0f * std::sin(1.571f), 1e-4);
}

TEST_F(FrameTest, ChoosingAPresetShowsItInTheNextFrame) {
  form2.UserChoosePreset(2);
  EXPECT_EQ(NextFrame().ClearRed, 3);
  EXPECT_EQ(NextFrame().ShapeKind, 3);
}

}  // namespace
}  // namespace rv3::testing
