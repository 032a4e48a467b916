// The idle-time main loop: timing figures, statistics caption, the entries of
// the sequence, the end or restart of the show, abandoned frames and keys.
#include <gmock/gmock.h>

#include <algorithm>

#include "core/key_codes.h"
#include "support/show_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs a show through the launcher and drives its idle loop frame by frame with a tick counter the
// test sets.
class MainLoopTest : public ShowTest {
 protected:
  // Each flag clicks its box once, toggling it from whatever state Create leaves it in.
  void Run(bool stats = false, bool loop = false, bool music = false) {
    Create();
    if (stats) ClickCheck(form, form.Controls.stats);
    if (loop) ClickCheck(form, form.Controls.Loop);
    if (music) ClickCheck(form, form.Controls.Sound);
    Start();
    // The start tick is kept so that FrameAt times are relative to it, and the recorded calls are
    // cleared so later checks see only calls made from here on.
    start = form.Clock.startTime;
    recorder->ClearCalls();
    host.sound.calls.clear();
  }
  // One frame at the given running time (tick counter still while it runs).
  void FrameAt(uint32_t ms) {
    host.ticks = start + ms;
    EXPECT_FALSE(form.MainLoopIdle());
  }
  uint32_t start = 0;
};

// At 0 ms: afps is 1 frame × 1000 / (0 + 1) = 1000, and with TimePerFrame 0, fps is 1000 / (0 + 1)
// = 1000.
TEST_F(MainLoopTest, FirstFrameWithinAMillisecond) {
  Run();
  FrameAt(0);
  EXPECT_EQ(form.Clock.renderedFrames, 1u);
  EXPECT_EQ(form.Clock.runningTime, 0u);
  EXPECT_EQ(form.Clock.afps, 1000u);
  EXPECT_EQ(form.Clock.FrameTimeStart, start);
  EXPECT_EQ(form.Clock.TimePerFrame, 0u);
  EXPECT_EQ(form.Clock.fps, 1000u);
  EXPECT_EQ(recorder->Count("Present"), 1u);
  EXPECT_EQ(host.sound.updates, 1);  // fed every frame, music or not
}

// afps is frames × 1000 / (runningTime + 1), rounded: three frames at 300 ms give 3000/301 = 9.97,
// which becomes 10, and eight at 999 ms give 8000/1000 = 8.
TEST_F(MainLoopTest, AverageFramesRoundHalvesToEven) {
  Run();
  FrameAt(100);
  FrameAt(200);
  FrameAt(300);
  EXPECT_EQ(form.Clock.afps, 10u);  // 3000 / 301 = 9,97
  FrameAt(399);
  EXPECT_EQ(form.Clock.afps, 10u);  // 4000 / 400
  FrameAt(500);
  FrameAt(600);
  FrameAt(700);
  FrameAt(999);
  EXPECT_EQ(form.Clock.afps, 8u);  // 8000 / 1000
}

struct FrameTimeCase {
  uint32_t step;  // the tick counter advances this much at every read
  uint32_t fps;
};

void PrintTo(const FrameTimeCase& c, std::ostream* os) { *os << "step " << c.step << ", fps " << c.fps; }

class FrameTime : public MainLoopTest, public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(FrameTime, FpsIsASecondDividedByTheFrameTimePlusOne) {
  Run();
  // Every tick read advances the counter by step, so one frame measures exactly step ms; e.g. step
  // 9 gives 1000 / (9 + 1) = 100 fps.
  host.autoAdvance = GetParam().step;
  form.MainLoopIdle();
  EXPECT_EQ(form.Clock.TimePerFrame, GetParam().step);
  EXPECT_EQ(form.Clock.fps, GetParam().fps);
}

// For StepBack, step + 1 wraps to 0 in 32 bits, and fps is reported as 0.
INSTANTIATE_TEST_SUITE_P(Frames, FrameTime,
                         ::testing::Values(FrameTimeCase{0, 1000}, FrameTimeCase{9, 100},
                                           FrameTimeCase{999, 1},
                                           // a counter that steps back must not divide by zero
                                           FrameTimeCase{0xFFFFFFFFu, 0}),
                         [](const ::testing::TestParamInfo<FrameTimeCase>& info) {
                           return info.param.step == 0xFFFFFFFFu ? std::string("StepBack")
                                                                 : "Step" + std::to_string(info.param.step);
                         });

// t is the running time with its share of the 1000 ms show (500 gives 50%), afps 1000/501 rounds
// to 2, and the mcpu figure is added only when music plays.
TEST_F(MainLoopTest, StatisticsCaptionWithMusic) {
  Run(/*stats=*/true, /*loop=*/false, /*music=*/true);
  FrameAt(500);
  EXPECT_EQ(
      host.window.caption,
      "F.c: 640/480 A.s: 640/360 f: 1 \xC2\xB0 t: 500 (50%) ms \xC2\xB0 fps: 0 \xC2\xB0 afps: 2 \xC2\xB0 "
      "mcpu: 2%");
  FrameAt(1000);
  EXPECT_THAT(host.window.caption, HasSubstr("f: 2 \xC2\xB0 t: 1000 (100%) ms \xC2\xB0 fps: 1000 "));
}

TEST_F(MainLoopTest, StatisticsCaptionWithoutMusicAndNoCaptionWithoutStatistics) {
  Run(/*stats=*/true);
  // At 5 ms, afps is 1000/6 = 166.7, which rounds to 167.
  FrameAt(5);  // 0,5 percent rounds to the even 0
  EXPECT_EQ(host.window.caption,
            "F.c: 640/480 A.s: 640/360 f: 1 \xC2\xB0 t: 5 (0%) ms \xC2\xB0 fps: 0 \xC2\xB0 afps: 167");
  EXPECT_THAT(host.sound.calls, ::testing::IsEmpty());  // no CPU figure without music
}

TEST_F(MainLoopTest, NoStatisticsLeaveTheCaption) {
  Run();
  const std::string caption = host.window.caption;
  FrameAt(5);
  EXPECT_EQ(host.window.caption, caption);
}

// Two entries, the second with a -100 offset and the factor "0,5"; at 400 ms the reported
// EntryTime is 200, half the running time.
TEST_F(MainLoopTest, EveryEntryIsEvaluatedAndTheFrameClearedAndPresented) {
  dir.Write("data/sceneseq0.txt", SequenceFile("test show", 1000, "8", "data/music.ogg",
                                               {{0, 0, 1000, "1"}, {1, 0, 1000, "0,5", -100}}));
  Run();
  FrameAt(400);
  EXPECT_EQ(form.Clock.EntryTime, 200u);  // the last entry's time, without its offset
  EXPECT_THAT(recorder->Names(), ::testing::Contains("Clear"));
  EXPECT_EQ(recorder->Names().front(), "Clear");
  EXPECT_EQ(recorder->Names().back(), "Present");
  // The first Clear of the frame wipes both the target and the depth buffer, setting depth to 1.0.
  const std::vector<gfx::recording::Call> clears = recorder->CallsNamed("Clear");
  EXPECT_THAT(clears.front().args,
              ElementsAre(0, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, double(0xFF000000u), 1.0, 0));
}

// "-d" starts straight from FormCreate without the launcher, so the start tick is taken here; at
// 10001 ms the entry time is 5000, the halved value truncated.
TEST_F(MainLoopTest, TweakModeRunsTheWorkingPresetAtHalfTime) {
  form.FormCreate({"-d"});
  start = form.Clock.startTime;
  FrameAt(10001);
  EXPECT_EQ(form.Clock.EntryTime, 5000u);
  EXPECT_EQ(recorder->Count("Present"), 1u);
}

// The show is 1000 ms long: 999 keeps it running, and 1000 presents its frame, then ends, removes
// the idle handler and releases every recorded object.
TEST_F(MainLoopTest, TheShowEndsOnTheFrameThatReachesItsLength) {
  Run();
  FrameAt(999);
  EXPECT_FALSE(form.TerminateRequested);
  FrameAt(1000);
  EXPECT_EQ(recorder->Count("Present"), 2u);  // the last frame is still shown
  EXPECT_TRUE(form.TerminateRequested);
  EXPECT_FALSE(form.IdleHandlerInstalled);
  EXPECT_EQ(Log().back(), "end of demo, normal exit");
  EXPECT_EQ(recorder->LiveObjectCount(), 0);
  // Music was off: neither stopped nor freed.
  EXPECT_THAT(host.sound.calls, ::testing::IsEmpty());
}

// 1003 is past the length, so the clock restarts at that frame's tick and the counts reset, while
// afps keeps the last value, 2 frames × 1000 / 1004 = 1.99, which becomes 2.
TEST_F(MainLoopTest, ALoopingShowRestartsTheClockAndTheMusic) {
  Run(/*stats=*/false, /*loop=*/true, /*music=*/true);
  FrameAt(300);
  FrameAt(1003);
  EXPECT_FALSE(form.TerminateRequested);
  const std::vector<std::string> log = Log();
  EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
              ElementsAre("reiniting demo: reset time", "reiniting demo: restart sound"));
  EXPECT_EQ(form.Clock.startTime, start + 1003);
  EXPECT_EQ(form.Clock.renderedFrames, 0u);
  EXPECT_EQ(form.Clock.runningTime, 0u);
  EXPECT_EQ(form.Clock.afps, 2u);  // not reset: 2 frames in 1004 ms
  EXPECT_THAT(host.sound.calls,
              ElementsAre("BASS_Pause", "BASS_Stop", "BASS_Start", "BASS_StreamPlay flush"));
  // The new start becomes the reference again, so FrameAt(10) means 10 ms after the restart.
  start = form.Clock.startTime;
  FrameAt(10);
  EXPECT_EQ(form.Clock.runningTime, 10u);
  EXPECT_EQ(form.Clock.renderedFrames, 1u);
}

// Sound updates fail from 200 ms on; three more frames and a restart pass, but the loss is logged
// once, and all five frames (100, 200, 300, 1000 and 100 again) are presented.
TEST_F(MainLoopTest, AnAudioOutputThatGoesAwayIsLoggedOnceAndTheShowGoesOn) {
  Run(/*stats=*/false, /*loop=*/true, /*music=*/true);
  FrameAt(100);
  host.sound.updateOk = false;
  FrameAt(200);
  FrameAt(300);
  FrameAt(1000);  // a restart keeps the silence, and says nothing more
  start = form.Clock.startTime;
  FrameAt(100);
  const std::vector<std::string> log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "music stopped: the audio output is gone; the show goes on without sound"),
            1);
  EXPECT_EQ(recorder->Count("Present"), 5u);
  EXPECT_FALSE(form.TerminateRequested);
}

// Without music the restart logs only the time reset and makes no sound call.
TEST_F(MainLoopTest, ALoopingShowWithoutMusicOnlyResetsTheTime) {
  Run(/*stats=*/false, /*loop=*/true);
  FrameAt(1000);
  EXPECT_EQ(Log().back(), "reiniting demo: reset time");
  EXPECT_THAT(host.sound.calls, ::testing::IsEmpty());
}

// A show whose every frame is abandoned: none is presented, only the first
// is logged, and the frame figures still count them.
class AbandonedFramesTest : public MainLoopTest {
 protected:
  // Finds the first preset parameter tagged "byte" and gives it 1e30, which is out of range, so
  // every frame is abandoned before it is presented.
  void RunToTheEnd(bool loop) {
    int byteParam = 0;
    while (TagOf(byteParam) != "byte") ++byteParam;
    dir.Write("data/scene1.txt", PresetWith(byteParam, "1e30"));
    Run(/*stats=*/false, loop);
    FrameAt(100);
    FrameAt(1000);
    EXPECT_EQ(recorder->Count("Present"), 0u);
    EXPECT_EQ(form.Clock.fps, 1000u);  // the tick counter stood still
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("frame abandoned: ", 0) == 0; }),
              1);
    EXPECT_THAT(log, Contains(HasSubstr("out of range")));
  }
};

// Abandoned frames still advance the running time, so the show ends at 1000 ms.
TEST_F(AbandonedFramesTest, TheShowStillEndsAtItsLength) {
  RunToTheEnd(/*loop=*/false);
  EXPECT_TRUE(form.TerminateRequested);
  EXPECT_EQ(Log().back(), "end of demo, normal exit");
}

TEST_F(AbandonedFramesTest, ALoopingShowStillRestarts) {
  RunToTheEnd(/*loop=*/true);
  EXPECT_FALSE(form.TerminateRequested);
  EXPECT_EQ(Log().back(), "reiniting demo: reset time");
  EXPECT_EQ(form.Clock.runningTime, 0u);
}

// A tick one below the start is a fatal stop, thrown before anything is cleared or presented.
TEST_F(MainLoopTest, ATickCounterBeforeTheStartIsAFatalStop) {
  Run();
  host.ticks = start - 1;
  EXPECT_THROW(form.MainLoopIdle(), FatalStopped);
  const std::string message =
      "Timing Fuckup. Congratulations. This is a REALLY rare error message (hopefully :-)). Just re-starting "
      "should help!";
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, message);
  EXPECT_EQ(Log().back(), "FATAL ERROR: " + message);
  EXPECT_EQ(recorder->Count("Present"), 0u);
  EXPECT_EQ(recorder->Count("Clear"), 0u);
}

TEST_F(MainLoopTest, EscapeEndsAndSpaceLogsTheFigures) {
  Run();
  FrameAt(40);
  host.ticks = start + 77;
  form.FormKeyDown(kKeySpace);
  EXPECT_EQ(Log().back(),
            "[space] runningTime (ms): 40, afps: 24, fps: 1000, renderedFrames: 1, startTime: " +
                std::to_string(start) + ", TimePerFrame: 0, getTickCount: " + std::to_string(start + 77) +
                ", FrameTimeStart: " + std::to_string(start + 40));
  form.FormKeyDown('A');  // other keys do nothing
  form.FormKeyDown(kKeyEscape);
  EXPECT_EQ(Log().back(), "[escape] runningTime (ms): 40");
  EXPECT_TRUE(form.TerminateRequested);
  form.FormKeyDown(kKeyEscape);  // a second Escape after the end: Shutdown acts once
  EXPECT_EQ(Log().back(), "[escape] runningTime (ms): 40");
}

}  // namespace
}  // namespace rv3::testing
