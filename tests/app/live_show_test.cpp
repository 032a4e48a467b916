// A show run played live records through its LiveShow, on the recording
// device: the record key starts a take of the sequence it plays, what goes
// through its input is recorded, and the take (stopped by the key, or saved
// when the show ends) reads back as a show run's.
#include "app/live_show.h"

#include <gtest/gtest.h>

#include <optional>

#include "performance/recording_show.h"
#include "support/show_fixture.h"

namespace rv3::testing {
namespace {

class LiveShowTest : public ShowTest {
 protected:
  LiveShowTest() {
    Create();
    Start();
    start = form.Clock.startTime;
  }
  void FrameAt(uint32_t ms) {
    host.ticks = start + ms;
    form.MainLoopIdle();
  }
  uint32_t start = 0;
};

TEST_F(LiveShowTest, TheRecordKeyRecordsWhatTheInputsDoUntilItIsStruckAgainOrTheShowEnds) {
  for (const bool stoppedByKey : {true, false}) {
    SCOPED_TRACE(stoppedByKey ? "stopped by the key" : "saved at the show's end");
    {
      LiveShow live(form);
      FrameAt(100);
      live.ToggleRecording();
      ASSERT_TRUE(live.Recording().Recording());
      ASSERT_TRUE(live.Input().Apply({ControlVerb::SetBase, 0, 7}).Applied);
      live.Turn();
      FrameAt(200);
      ASSERT_TRUE(live.Input().Apply({ControlVerb::ClearOverrides, 0}).Applied);
      if (stoppedByKey) {
        live.ToggleRecording();
        EXPECT_FALSE(live.Recording().Recording());
      }
    }
    const std::optional<Recording> take = ReadPlayedTake(0, std::nullopt, form.Show.ParamBorders);
    ASSERT_TRUE(take);
    EXPECT_TRUE(take->Snapshot.ShowRun);
    EXPECT_EQ(take->Snapshot.Ms, 100u);
    ASSERT_EQ(take->Events.size(), 2u);
    EXPECT_EQ(take->Events[0].Action.Verb, ControlVerb::SetBase);
    EXPECT_EQ(take->Events[1].Action.Verb, ControlVerb::ClearOverrides);
    EXPECT_EQ(take->Events[1].Action.Parameter, 0) << "a release of that one override";
    EXPECT_EQ(take->Events[1].Ms, 200u);
  }
}

}  // namespace
}  // namespace rv3::testing
