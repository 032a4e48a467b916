// Tweak mode's two ways to watch and its transport: the whole-show view draws
// what a run of the show draws, but the edited entry, which draws the working
// preset; switching back gives the working preset alone at half time again;
// pause holds the running time, a loop wraps it, and the music of the
// whole-show view follows the view, every jump, the pause and the loop.
#include <gmock/gmock.h>

#include <map>

#include "core/tweak_transport.h"
#include "support/show_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A preset file with the given base values (the others 0).
std::string PresetWithValues(const std::map<int, std::string>& values) {
  std::string s = EmptyPreset();
  for (int i = 0; i < kParamCount; ++i) {
    auto it = values.find(i);
    s += TagOf(i) + " param " + std::to_string(i) + "\r\n" + (it == values.end() ? "0" : it->second) +
         "\r\n0\r\n0,0000\r\n0,0000\r\n~~~~\r\n";
  }
  return s;
}

constexpr uint32_t kLength = 4000;

// A show of three presets that clear the target in three colours and three
// overlapping entries, started in tweak mode.
class TweakViewTest : public ShowTest {
 protected:
  TweakViewTest() {
    const int clearTarget = 7, red = 0, green = 1, blue = 2;
    dir.Write("data/scene0.txt", PresetWithValues({{clearTarget, "1"}, {red, "9"}}));
    dir.Write("data/scene1.txt", PresetWithValues({{clearTarget, "1"}, {green, "8"}}));
    dir.Write("data/scene2.txt", PresetWithValues({{clearTarget, "1"}, {blue, "7"}}));
    dir.Write("data/sceneseq0.txt",
              SequenceFile("test show", kLength, "8", "data/music.ogg",
                           {{0, 0, 3000}, {1, 500, 2500, "0,5", 100}, {2, 1000, kLength, "2", -300}}));
    form.FormCreate({"-d"});
    start = form.Clock.startTime;
    host.sound.calls.clear();
  }

  // The device calls of the scene drawn at a running time. The scene is
  // drawn once before, so that what one drawing leaves for the next (the
  // geometry of the last entry) is the same for every way of drawing.
  std::string SceneAt(uint32_t ms) {
    form.Clock.runningTime = ms;
    form.DrawSequenceEntries();
    recorder->ClearCalls();
    form.DrawSequenceEntries();
    return recorder->Text();
  }
  // The same scene as a run of the show draws it, with `presets` in place of
  // the stored presets; the working preset is left as it was.
  std::string RunSceneAt(uint32_t ms, const std::vector<TScene1ParamIArray>& presets) {
    const TScene1ParamIArray working = form.Show.ScenePreset;
    const std::vector<TScene1ParamIArray> stored = form.Show.ScenePresets;
    form.Show.ScenePresets = presets;
    form.Show.TweakMode = false;
    std::string calls = SceneAt(ms);
    form.Show.TweakMode = true;
    form.Show.ScenePresets = stored;
    form.Show.ScenePreset = working;
    return calls;
  }
  // One frame of the main loop at a tick `ms` after the start.
  void FrameAtTick(uint32_t ms) {
    host.ticks = start + ms;
    EXPECT_FALSE(form.MainLoopIdle());
  }
  void SetView(bool wholeShow, bool paused = false) {
    form.View.WholeShow = wholeShow;
    form.View.Paused = paused;
    form.FollowTweakView();
  }

  uint32_t start = 0;
};

TEST_F(TweakViewTest, TheWholeShowIsARunOfTheShowButTheEditedEntryDrawsTheWorkingPreset) {
  ASSERT_EQ(form.Show.PresetCount, 3);
  const std::vector<TScene1ParamIArray> stored = form.Show.ScenePresets;
  // The working preset: preset 1 with another clear colour.
  form.Show.ScenePreset = stored[1];
  form.Show.ScenePreset[1].BaseVal = 3;
  const TScene1ParamIArray working = form.Show.ScenePreset;
  std::vector<TScene1ParamIArray> editedShow = stored;
  editedShow[1] = working;

  const std::string alone = SceneAt(1700);
  form.View.WholeShow = true;
  for (uint32_t ms : {0u, 700u, 1700u, 2600u, 3999u}) {
    SCOPED_TRACE(ms);
    form.View.EditedEntry = -1;
    const std::string whole = SceneAt(ms);
    EXPECT_EQ(whole, RunSceneAt(ms, stored));
    form.View.EditedEntry = 1;
    const std::string edited = SceneAt(ms);
    EXPECT_EQ(edited, RunSceneAt(ms, editedShow));
    // Entry 1 plays from 500 to 2500 ms: only there does the edit show.
    EXPECT_EQ(edited != whole, ms >= 500 && ms <= 2500);
  }
  for (int i = 0; i < kParamCount; ++i)
    ASSERT_EQ(form.Show.ScenePreset[i].BaseVal, working[i].BaseVal)
        << "the whole show overwrote parameter " << i;
  EXPECT_NE(SceneAt(1700), alone);

  form.View.WholeShow = false;
  EXPECT_EQ(SceneAt(1700), alone);
  EXPECT_EQ(form.Clock.EntryTime, 850u);
}

TEST_F(TweakViewTest, PauseHoldsTheRunningTimeAndAJumpMeanwhileLands) {
  FrameAtTick(1000);
  form.View.Paused = true;
  FrameAtTick(1300);
  FrameAtTick(2000);
  EXPECT_EQ(form.Clock.runningTime, 1000u);
  // A jump to 400 ms while paused, as the tweak window makes it.
  form.Clock.startTime -= 400u - form.Clock.runningTime;
  FrameAtTick(2500);
  EXPECT_EQ(form.Clock.runningTime, 400u);
  form.View.Paused = false;
  FrameAtTick(2600);
  EXPECT_EQ(form.Clock.runningTime, 500u);
}

TEST_F(TweakViewTest, ALoopWrapsTheRunningTime) {
  form.View.LoopStart = 1000;
  form.View.LoopEnd = 1500;
  FrameAtTick(600);
  EXPECT_EQ(form.Clock.runningTime, 600u) << "before the loop the show plays into it";
  FrameAtTick(1499);
  EXPECT_EQ(form.Clock.runningTime, 1499u);
  FrameAtTick(1520);
  EXPECT_EQ(form.Clock.runningTime, 1020u);
  FrameAtTick(1600);
  EXPECT_EQ(form.Clock.runningTime, 1100u);
  FrameAtTick(3210);  // a long frame: whole loop lengths come off
  EXPECT_EQ(form.Clock.runningTime, 1210u);
}

struct WrapCase {
  const char* name;
  uint32_t time, loopStart, loopEnd, wrapped;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name << ": " << c.time << " ms into the loop " << c.loopStart << " to " << c.loopEnd;
}

class WrapIntoLoopCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapIntoLoopCases, Wraps) {
  TweakView view;
  view.LoopStart = GetParam().loopStart;
  view.LoopEnd = GetParam().loopEnd;
  EXPECT_EQ(WrapIntoLoop(GetParam().time, view), GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(Times, WrapIntoLoopCases,
                         ::testing::Values(WrapCase{"NoLoop", 5000, 0, 0, 5000},
                                           WrapCase{"EmptyRange", 5000, 300, 300, 5000},
                                           WrapCase{"BeforeTheLoop", 200, 300, 800, 200},
                                           WrapCase{"AtTheStart", 300, 300, 800, 300},
                                           WrapCase{"LastMillisecond", 799, 300, 800, 799},
                                           WrapCase{"AtTheEnd", 800, 300, 800, 300},
                                           WrapCase{"ThreeLoopsOn", 1850, 300, 800, 350},
                                           WrapCase{"NearTheTopOfTheClock", 0xFFFFFFFFu, 0, 1000, 295}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweakViewTest, TheSpecifiedViewTouchesNoMusic) {
  FrameAtTick(100);
  form.View.Paused = true;
  form.FollowTweakView();
  form.TweakMusicJumped(50);
  FrameAtTick(200);
  form.Shutdown();
  EXPECT_THAT(host.sound.calls, IsEmpty());
}

TEST_F(TweakViewTest, TheWholeShowsMusicFollowsTheViewJumpsPauseAndLoop) {
  FrameAtTick(700);
  SetView(true);
  EXPECT_THAT(host.sound.calls,
              ElementsAre("BASS_SetBufferLength 3.000000", "BASS_Init -1 44100 128",
                          "BASS_StreamCreateFile data/music.ogg", "BASS_ChannelSetPosition 700",
                          "BASS_StreamPlay noflush", "BASS_Start"));
  host.sound.calls.clear();
  form.TweakMusicJumped(1200);
  SetView(true, /*paused=*/true);
  form.TweakMusicJumped(300);
  SetView(true, /*paused=*/false);
  EXPECT_THAT(host.sound.calls, ElementsAre("BASS_ChannelSetPosition 1200", "BASS_Pause",
                                            "BASS_ChannelSetPosition 300", "BASS_Start"));
  host.sound.calls.clear();

  form.View.LoopStart = 1000;
  form.View.LoopEnd = 2000;
  FrameAtTick(1900);
  FrameAtTick(2050);  // 2050 ms wraps to 1050 ms
  EXPECT_THAT(host.sound.calls, ElementsAre("BASS_ChannelSetPosition 1050"));
  host.sound.calls.clear();

  SetView(false);
  form.TweakMusicJumped(10);  // silent: nothing to move
  SetView(true, /*paused=*/true);
  SetView(true);
  form.Shutdown();
  EXPECT_THAT(host.sound.calls,
              ElementsAre("BASS_Stop", "BASS_ChannelSetPosition 1050", "BASS_StreamPlay noflush",
                          "BASS_Start", "BASS_Stop", "BASS_Free"));
}

TEST_F(TweakViewTest, TheMusicStartsAgainWithTheShow) {
  FrameAtTick(100);
  SetView(true);
  host.sound.calls.clear();
  FrameAtTick(kLength);  // the last frame: the show loops in tweak mode
  EXPECT_THAT(host.sound.calls, ElementsAre("BASS_ChannelSetPosition 0"));
}

TEST_F(TweakViewTest, MusicThatCannotStartIsLoggedOnceAndTheViewStaysSilent) {
  host.sound.initOk = false;
  SetView(true);
  SetView(false);
  SetView(true);
  form.TweakMusicJumped(100);
  form.Shutdown();
  EXPECT_THAT(host.sound.calls, ElementsAre("BASS_SetBufferLength 3.000000", "BASS_Init -1 44100 128"));
  const std::vector<std::string> log = Log();
  EXPECT_EQ(
      std::count(log.begin(), log.end(), "whole-show view without music: the audio output did not open"), 1);
}

}  // namespace
}  // namespace rv3::testing
