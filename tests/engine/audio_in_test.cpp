// The live audio input at the show's start, through SDL's disk audio driver:
// an input that opens is logged with its latency; one that cannot be opened
// is named in the log and the show starts all the same. A click track on the
// input moves the frames as the reaction says, and the recording the run
// saves, followed at the running time as an export follows it, draws what the
// live run drew.
#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "launcher/launcher_actions.h"
#include "support/click_track.h"
#include "support/disk_capture.h"
#include "support/show_fixture.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A click track of `clicks` clicks (0.5 s apart) in a raw file that SDL's
// disk driver captures from.
struct ClickInput {
  explicit ClickInput(int clicks)
      : file((folder.path() / "clicks.raw").string()), track(MakeClickTrack(clicks, 0.5, 0.5)) {
    WriteRawSamples(file, track.Samples);
  }
  uint32_t LengthMs() const { return static_cast<uint32_t>(1000 * track.Samples.size() / kClickTrackRate); }

  TempDir folder;
  std::string file;
  ClickTrack track;
};

TEST_F(ShowTest, AnAudioInputThatOpensIsLoggedWithItsLatency) {
  RV3_NEEDS_DISK_CAPTURE();
  const ClickInput input(2);
  const std::string& file = input.file;
  Create();
  form.AudioInDevice = file;
  Start();
  EXPECT_THAT(LogFrom("no sound initing"),
              ElementsAre("no sound initing", "opening the audio input \"" + file + "\"",
                          AllOf(StartsWith("Audio input " + file + ": 44100 Hz"), HasSubstr("latency")),
                          "start timing"));
  EXPECT_TRUE(form.AudioIn);
  EXPECT_TRUE(form.IdleHandlerInstalled);
}

TEST_F(ShowTest, AnAudioInputThatCannotBeOpenedLeavesTheShowWithoutIt) {
  TempDir input;
  const std::string file = (input.path() / "missing.raw").string();
  Create();
  form.AudioInDevice = file;
  Start();
  EXPECT_THAT(
      LogFrom("no sound initing"),
      ElementsAre("no sound initing", "opening the audio input \"" + file + "\"",
                  AllOf(StartsWith("the audio input \"" + file + "\" could not be opened: "),
                        HasSubstr("missing.raw"), HasSubstr("the show goes on without reactions to it")),
                  "start timing"));
  EXPECT_FALSE(form.AudioIn);
  EXPECT_TRUE(form.IdleHandlerInstalled);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(form.MainLoopIdle() == false);
}

// One frame of a run: its running time, the input's frames its reactions had
// followed, and the red of the reacting entry and of the other one.
struct DrawnFrame {
  uint32_t Ms = 0;
  std::size_t Followed = 0;
  int Red = 0, OtherRed = 0;
};

// The clear colours' red of the `entries` entries (the first two at most) in
// the frame the form draws at running time `ms` on its host.
DrawnFrame DrawAt(TForm1& form, FakeHost& host, gfx::recording::Recorder& recorder, uint32_t start,
                  uint32_t ms, std::size_t entries = 2) {
  recorder.ClearCalls();
  host.ticks = start + ms;
  form.MainLoopIdle();
  const auto clears = recorder.CallsNamed("Clear");
  EXPECT_EQ(clears.size(), entries + 1) << "at " << ms << " ms";
  auto red = [&](std::size_t i) {
    return i < clears.size() ? static_cast<int>((static_cast<uint32_t>(clears[i].args[2]) >> 16) & 0xFF) : -1;
  };
  return {ms, form.Reactions.LiveFrames(), red(1), red(2)};
}

// The frames the form draws at the wall clock's pace, up to `untilMs`: the
// input is captured as it would be live.
std::vector<DrawnFrame> DrawAtWallClock(TForm1& form, FakeHost& host, gfx::recording::Recorder& recorder,
                                        uint32_t untilMs, std::size_t entries) {
  std::vector<DrawnFrame> drawn;
  const auto began = std::chrono::steady_clock::now();
  for (uint32_t ms = 0; ms < untilMs;) {
    drawn.push_back(DrawAt(form, host, recorder, form.Clock.startTime, ms, entries));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ms = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
            .count());
  }
  return drawn;
}

// How often the red rose from near its low border to near its high one.
int Flashes(const std::vector<DrawnFrame>& drawn) {
  int flashes = 0;
  for (std::size_t i = 1; i < drawn.size(); ++i) flashes += drawn[i - 1].Red <= 2 && drawn[i].Red >= 8;
  return flashes;
}

TEST_F(ShowTest, TheFramesFollowAClickTrackOnTheInputAndItsRecordingDrawsTheSameAgain) {
  RV3_NEEDS_DISK_CAPTURE();
  constexpr int kClicks = 5;
  const ClickInput input(kClicks);
  dir.Write("data/sceneseq0.txt",
            SequenceFile("test show", 60000, "8", "data/music.ogg", {{0, 0, 60000}, {1, 0, 60000}}));
  // Red, between its borders 0 and 10, flashes on every onset of the highs.
  dir.Write("data/scene0.react.txt",
            Lines({"// reactions of preset 0", "byte param 0", "high onset", "10", "0", "150", "-----"}));
  Create();
  form.AudioInDevice = input.file;
  Start();
  ASSERT_TRUE(form.AudioIn);

  // The show drawn at the wall clock's pace until the track is over.
  const std::vector<DrawnFrame> live = DrawAtWallClock(form, host, *recorder, input.LengthMs() + 200, 2);
  form.Shutdown();

  for (const DrawnFrame& d : live)
    EXPECT_EQ(d.OtherRed, 0) << "preset 1 follows nothing, at " << d.Ms << " ms";
  EXPECT_EQ(Flashes(live), kClicks) << "a flash on each click, and the red back down between clicks";
  EXPECT_EQ(live.front().Red, 0);

  const std::vector<std::string> log = Log();
  const auto saved = std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.rfind("the audio input is saved in data/audio-in-", 0) == 0;
  });
  ASSERT_NE(saved, log.end()) << "the log names the recording";
  const std::string recording = saved->substr(std::string("the audio input is saved in ").size());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / recording));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / (recording + ".part")));

  // The recording followed as an export follows it: each live frame's
  // reactions again, at the earliest running time whose sound holds the
  // input frames that live frame had followed.
  FakeHost replayHost;
  auto replayRecorder = std::make_shared<gfx::recording::Recorder>();
  replayHost.d3dFactory = [&] { return gfx::recording::CreateDirect3D8(replayRecorder, config); };
  TForm1 replay{replayHost};
  replay.FormCreate({});
  ChooseWindowed(replay);
  ClickCheck(replay, replay.Controls.Sound);
  replay.AudioFrom = recording;
  replay.startClick();
  ASSERT_TRUE(replay.AudioFromFrames);
  const beats::RecordedInput& frames = *replay.AudioFromFrames;
  std::size_t compared = 0;
  for (const DrawnFrame& d : live) {
    if (d.Followed == 0) continue;
    ASSERT_LE(d.Followed, frames.Frames.size());
    const auto ms = static_cast<uint32_t>(
        std::ceil(static_cast<double>(frames.Frames[d.Followed - 1].EndSample) * 1000.0 / frames.Rate));
    const DrawnFrame again = DrawAt(replay, replayHost, *replayRecorder, replay.Clock.startTime, ms);
    ASSERT_EQ(again.Followed, d.Followed) << "at " << ms << " ms";
    EXPECT_EQ(again.Red, d.Red) << "the live frame at " << d.Ms << " ms, again at " << ms << " ms";
    ++compared;
  }
  EXPECT_GT(compared, live.size() / 2);
  replay.Shutdown();
}

// In tweak mode the working preset follows the live input through the
// reactions of the preset it was loaded from.
TEST_F(ShowTest, InTweakModeTheWorkingPresetFollowsTheLiveInput) {
  RV3_NEEDS_DISK_CAPTURE();
  constexpr int kClicks = 3;
  const ClickInput input(kClicks);
  dir.Write("data/sceneseq0.txt",
            SequenceFile("test show", 60000, "8", "data/music.ogg", {{0, 0, 60000}, {1, 0, 60000}}));
  dir.Write("data/scene1.react.txt", Lines({"byte param 0", "high onset", "10", "0", "150", "-----"}));
  form.AudioInDevice = input.file;
  form.FormCreate({"-d"});
  ASSERT_TRUE(form.AudioIn);
  form.View.WorkingPresetSource = 1;
  EXPECT_EQ(Flashes(DrawAtWallClock(form, host, *recorder, input.LengthMs(), 1)), kClicks);
}

}  // namespace
}  // namespace rv3::testing
