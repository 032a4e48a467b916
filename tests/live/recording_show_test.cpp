// A recorded performance played over a run of the show, on the recording
// device: a tweak session driven through its live control and the recorder
// (knob moves, a preset load, a morph, the whole-show view with an edited
// entry, a jump) draws frames that the saved recording, played over a show
// run at the same running times, draws again; a show without a recording
// draws as it did; a take that is missing or does not read is refused with
// the reader's message, and in a show run said once in the log; the
// launcher's box (and --live off, which clears it) turns the playing off.
#include "live/recording_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "live/recorder.h"
#include "live/session_control.h"
#include "live/session_recording.h"
#include "support/show_fixture.h"
#include "support/tweak_session_parts.h"

namespace rv3::testing {
namespace {

constexpr uint32_t kShowLength = 12000;
constexpr int kClearRed = 0, kClearGreen = 1, kClearBlue = 2, kClearTarget = 7;

// The test show's borders, with the clear colour's three parameters named
// as colours (so that a morph passes through them smoothly) and 0 to 255.
std::string ColourBorders() {
  std::string s = "// borders of the test show\r\n";
  const char* colours[] = {"red", "green", "blue"};
  for (int i = 0; i < kParamCount; ++i) {
    const std::string tag = TagOf(i);
    const std::string label =
        i <= kClearBlue ? "clear colour " + std::string(colours[i]) : "param " + std::to_string(i);
    s += tag + " " + label + "\r\n0\r\n" +
         (i <= kClearBlue ? "255"
          : tag == "sing" ? "1"
                          : "10") +
         "\r\ncat\r\n~~~~\r\n";
  }
  return s;
}

// A preset that clears the target in the colour r g b.
std::string ColourPreset(int r, int g, int b) {
  std::string s = EmptyPreset();
  for (int i = 0; i <= kClearTarget; ++i) {
    const int v = i == kClearRed ? r : i == kClearGreen ? g : i == kClearBlue ? b : i == kClearTarget ? 1 : 0;
    s += TagOf(i) + " param " + std::to_string(i) + "\r\n" + std::to_string(v) +
         "\r\n0\r\n0,0000\r\n0,0000\r\n~~~~\r\n";
  }
  return s;
}

// A second Form1 on its own fake host and recording device in the same
// folder: the show run that plays the recording.
struct ShowRun {
  // `beforeStart` runs in the launcher, before "Start".
  explicit ShowRun(const std::function<void(TForm1&)>& beforeStart = {}) {
    host.d3dFactory = [this] { return gfx::recording::CreateDirect3D8(recorder, config); };
    form.FormCreate({});
    ChooseWindowed(form);
    ClickCheck(form, form.Controls.Sound);
    if (beforeStart) beforeStart(form);
    form.startClick();
  }
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  gfx::recording::Direct3DConfig config;
  FakeHost host;
  TForm1 form{host};
};

std::vector<uint8_t> BackBufferPixels(const gfx::recording::Recorder& recorder) {
  return gfx::recording::SurfaceContents(recorder.Device()->BackBuffer());
}

// The largest of the mean differences of the four channels of two pictures.
double MeanChannelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sums[4] = {};
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) sums[i % 4] += std::abs(int(a[i]) - int(b[i]));
  double most = 0;
  for (double s : sums) most = std::max(most, s / double(a.size() / 4));
  return most;
}

// One frame of a run at running time `ms` (its tick counter starts at `start`).
void FrameAt(TForm1& form, FakeHost& host, uint32_t start, uint32_t ms) {
  host.ticks = start + ms;
  EXPECT_FALSE(form.MainLoopIdle());
}

class RecordingShowTest : public ShowTest {
 protected:
  RecordingShowTest() {
    dir.Write("data/sceneparamborders.txt", ColourBorders());
    dir.Write("data/scene0.txt", ColourPreset(10, 20, 30));
    dir.Write("data/scene1.txt", ColourPreset(200, 40, 0));
    dir.Write("data/scene2.txt", ColourPreset(0, 120, 250));
    dir.Write("data/sceneseq0.txt", SequenceFile("test show", kShowLength, "8", "data/music.ogg",
                                                 {{0, 0, kShowLength}, {2, 0, kShowLength}}));
  }
  FakeTweakHost tweakHost;
};

TEST_F(RecordingShowTest, ARecordedPerformancePlaysOverAShowRunAsTheLiveRunDrewIt) {
  form.FormCreate({"-d"});
  ASSERT_TRUE(form.Show.TweakMode);
  const uint32_t start = form.Clock.startTime;
  TimelineBeats beats;
  beats.Grid = {120, 0, true};  // a beat every 500 ms
  std::unique_ptr<TweakSession> session = MakeTweakSession(form, tweakHost, beats);
  SessionControl control(*session);
  Recorder recorder(control, form.Show.ParamBorders, SessionRecorderHooks(control, 0, {}));
  form.FrameTimeRead = [&control] { control.Frame(); };
  // Entry 1 is edited: in the whole-show view it draws the working preset.
  session->Timeline()->OpenEntry(1);

  struct Move {
    uint32_t ms;  // applied at the first frame at or after this running time
    ControlAction action;
  };
  const Move moves[] = {
      {200, {ControlVerb::Record, -1, 1}},
      {400, {ControlVerb::SetBase, kClearRed, 90}},
      {700, {ControlVerb::SetBase, kClearGreen, 250}},
      {1000, {ControlVerb::WholeShow, -1, 1}},
      {1500, {ControlVerb::LoadPreset, 1}},
      {1800, {ControlVerb::Morph, 0, 8}},  // from 2000 over 4000 ms
      {6500, {ControlVerb::SetBase, kClearBlue, 160}},
      {7000, {ControlVerb::Jump, -1, 9000}},
      {9300, {ControlVerb::WholeShow, -1, 0}},
      {9600, {ControlVerb::SetBase, kClearRed, 30}},
      {10400, {ControlVerb::Record, -1, 0}},
  };
  // The application's loop: the live input's turn (the actions, the
  // recorder's save), then the main loop reads the frame's running time,
  // moves the morph to it (EngineTweak's hook) and draws the frame.
  struct Drawn {
    uint32_t ms;
    std::vector<uint8_t> pixels;
  };
  std::vector<Drawn> drawn;
  size_t next = 0;
  for (uint32_t tick = 16; next < std::size(moves); tick += 16) {
    for (; next < std::size(moves) && moves[next].ms <= form.Clock.runningTime; ++next)
      ASSERT_TRUE(recorder.Apply(moves[next].action).Applied) << next;
    recorder.Frame(start + tick);
    FrameAt(form, host, start, tick);
    if (recorder.Recording()) drawn.push_back({form.Clock.runningTime, BackBufferPixels(*this->recorder)});
  }
  ASSERT_FALSE(recorder.Recording());
  ASSERT_GT(drawn.size(), 400u);

  ShowRun run;
  ASSERT_FALSE(run.form.Show.TweakMode);
  std::optional<Recording> recording = ReadPlayedTake(0, std::nullopt, run.form.Show.ParamBorders);
  ASSERT_TRUE(recording);
  PlayRecordingOver(run.form, std::move(*recording));
  const uint32_t runStart = run.form.Clock.startTime;
  double most = 0;
  uint32_t mostAt = 0;
  for (const Drawn& live : drawn) {
    // The running times the jump skipped were never drawn live.
    FrameAt(run.form, run.host, runStart, live.ms);
    const std::vector<uint8_t> played = BackBufferPixels(*run.recorder);
    ASSERT_EQ(played.size(), live.pixels.size());
    const double d = MeanChannelDifference(played, live.pixels);
    if (d > most) most = d, mostAt = live.ms;
  }
  EXPECT_LT(most, 1.0) << "the most at " << mostAt << " ms";
  RecordProperty("most_mean_channel_difference", std::to_string(most));
  RecordProperty("frames_compared", std::to_string(drawn.size()));
  form.FrameTimeRead = nullptr;
  // The picture changed during the performance: the comparison saw it.
  EXPECT_GT(MeanChannelDifference(drawn.front().pixels, drawn.back().pixels), 10.0);
}

TEST_F(RecordingShowTest, AShowWithoutARecordingDrawsAsItDid) {
  Create();
  Start();
  const uint32_t runStart = form.Clock.startTime;
  FrameAt(form, host, runStart, 500);
  recorder->ClearCalls();
  FrameAt(form, host, runStart, 1000);
  const std::string without = recorder->Text();
  PlayTakeWhenShowStarts(form, std::nullopt);
  recorder->ClearCalls();
  FrameAt(form, host, runStart, 1000);
  EXPECT_EQ(recorder->Text(), without);
  form.Shutdown();
  for (const std::string& line : Log()) EXPECT_EQ(line.find("recording"), std::string::npos) << line;
}

TEST_F(RecordingShowTest, AMissingTakeOrAFileThatDoesNotReadIsRefusedWithTheReadersMessage) {
  Create();
  Start();
  const TScene1ParamBorders& borders = form.Show.ParamBorders;
  Recording r;
  for (int p = 0; p < kParamCount; ++p) r.Snapshot.Preset[size_t(p)] = form.Show.ScenePresets[0][size_t(p)];
  ASSERT_EQ(WriteRecordingFile("data/sceneseq0.live.txt", r, borders), 0);
  const std::string good = FormatRecording(r, borders);
  const int brokenLine = int(std::count(good.begin(), good.end(), '\n')) + 1;
  dir.Write("data/sceneseq0.live.2.txt", good + "100 explode\r\n");
  struct Case {
    std::optional<int> take;
    std::string message;  // empty: it reads
  };
  const Case cases[] = {
      {1, ""},
      {std::nullopt,
       "data/sceneseq0.live.2.txt, line " + std::to_string(brokenLine) + ": '100 explode' is not an event"},
      {2,
       "data/sceneseq0.live.2.txt, line " + std::to_string(brokenLine) + ": '100 explode' is not an event"},
      {3, "sequence 0 has no take 3 (data/sceneseq0.live.3.txt is missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.take ? *c.take : 0);
    try {
      EXPECT_TRUE(ReadPlayedTake(0, c.take, borders).has_value());
      EXPECT_EQ(c.message, "");
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
      EXPECT_FALSE(c.message.empty());
    }
  }

  // A show run says it once in the log and plays without it.
  const uint32_t runStart = form.Clock.startTime;
  FrameAt(form, host, runStart, 500);
  recorder->ClearCalls();
  FrameAt(form, host, runStart, 600);
  const std::string without = recorder->Text();
  PlayTakeWhenShowStarts(form, 3);
  for (int i = 0; i < 3; ++i) {
    recorder->ClearCalls();
    FrameAt(form, host, runStart, 600);
    EXPECT_EQ(recorder->Text(), without);
  }
  form.Shutdown();
  int said = 0;
  for (const std::string& line : Log())
    if (line.find("the recording is not played: sequence 0 has no take 3") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);
}

TEST_F(RecordingShowTest, TheLaunchersBoxAndLiveOffDecideWhetherTheShowRunPlaysTheRecording) {
  ShowRun plain;
  Recording r;
  r.Snapshot.Preset = plain.form.Show.ScenePresets[1];  // another clear colour
  r.Snapshot.WholeShow = false;                         // the working preset alone
  ASSERT_EQ(WriteRecordingFile("data/sceneseq0.live.txt", r, plain.form.Show.ParamBorders), 0);
  FrameAt(plain.form, plain.host, plain.form.Clock.startTime, 1000);
  const std::vector<uint8_t> without = BackBufferPixels(*plain.recorder);

  struct Case {
    const char* name;
    bool liveOff;  // main clears the box for --live off
    int clicks;    // on the box in the launcher
    bool plays;
  };
  const Case cases[] = {
      {"as it opens", false, 0, true},
      {"cleared", false, 1, false},
      {"cleared and ticked again", false, 2, true},
      {"--live off", true, 0, false},
      {"--live off, ticked in the launcher", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowRun run([&c](TForm1& form) {
      form.Controls.PlayRecording.Checked = !c.liveOff;
      for (int i = 0; i < c.clicks; ++i) ClickCheck(form, form.Controls.PlayRecording);
      PlayTakeWhenShowStarts(form, std::nullopt);
    });
    FrameAt(run.form, run.host, run.form.Clock.startTime, 1000);
    const double d = MeanChannelDifference(BackBufferPixels(*run.recorder), without);
    if (c.plays) {
      EXPECT_GT(d, 10.0);
    } else {
      EXPECT_EQ(d, 0.0);
    }
  }
}

}  // namespace
}  // namespace rv3::testing
