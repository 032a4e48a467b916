// A recorded performance played over a run of the show, on the recording
// device: a tweak session driven through its live control and the recorder
// (knob moves, a preset load, a morph, the whole-show view with an edited
// entry, a jump) draws frames that the saved recording, played over a show
// run at the same running times, draws again; a show without a recording
// draws as it did; a take that is missing or does not read is refused with
// the reader's message, and in a show run said once in the log; the
// launcher's box (and --live off, which clears it) turns the playing off.
#include "performance/recording_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "live/controls_file.h"
#include "live/midi_controls.h"
#include "live/recorder.h"
#include "live/session_control.h"
#include "live/session_recording.h"
#include "live/show_recording.h"
#include "live/tempo_sources.h"
#include "support/recording_sink.h"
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

// A performer's move at the first frame at or after a running time: an
// action given to the recorder, or something else done (`by`).
struct Move {
  uint32_t ms;
  ControlAction action;
  std::function<void()> by = {};
};

struct Drawn {
  uint32_t ms;
  std::vector<uint8_t> pixels;
};

// The application's loop over a live run: the moves due (the inputs' turn),
// the recorder's turn, then the main loop reads the frame's running time,
// moves a morph to it (FrameTimeRead) and draws the frame. Returns the
// frames drawn while recording, until the moves are done.
std::vector<Drawn> PlayLive(TForm1& form, FakeHost& host, const gfx::recording::Recorder& device,
                            Recorder& recorder, const std::vector<Move>& moves) {
  const uint32_t start = form.Clock.startTime;
  std::vector<Drawn> drawn;
  size_t next = 0;
  for (uint32_t tick = 16; next < moves.size(); tick += 16) {
    for (; next < moves.size() && moves[next].ms <= form.Clock.runningTime; ++next) {
      if (moves[next].by)
        moves[next].by();
      else
        EXPECT_TRUE(recorder.Apply(moves[next].action).Applied) << "move " << next;
    }
    recorder.Frame(start + tick);
    FrameAt(form, host, start, tick);
    if (recorder.Recording()) drawn.push_back({form.Clock.runningTime, BackBufferPixels(device)});
  }
  return drawn;
}

// The largest mean channel difference between the frames drawn live and
// those `recording` draws at their running times, played over a new show
// run in the same folder (the running times a jump skipped were never drawn
// live, so they are not compared).
struct Played {
  double most = 0;
  uint32_t mostAt = 0;
};
Played PlayedOver(Recording recording, const std::vector<Drawn>& live) {
  ShowRun run;
  EXPECT_FALSE(run.form.Show.TweakMode);
  PlayRecordingOver(run.form, std::move(recording));
  const uint32_t runStart = run.form.Clock.startTime;
  Played played;
  for (const Drawn& frame : live) {
    FrameAt(run.form, run.host, runStart, frame.ms);
    const std::vector<uint8_t> pixels = BackBufferPixels(*run.recorder);
    EXPECT_EQ(pixels.size(), frame.pixels.size());
    const double d = MeanChannelDifference(pixels, frame.pixels);
    if (d > played.most) played.most = d, played.mostAt = frame.ms;
  }
  return played;
}

// The newest take of sequence 0, as a show run reads it.
Recording SavedTake(const TScene1ParamBorders& borders) {
  std::optional<Recording> recording = ReadPlayedTake(0, std::nullopt, borders);
  EXPECT_TRUE(recording);
  return recording.value_or(Recording{});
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
  RecordingSink log;
};

TEST_F(RecordingShowTest, ARecordedPerformancePlaysOverAShowRunAsTheLiveRunDrewIt) {
  form.FormCreate({"-d"});
  ASSERT_TRUE(form.Show.TweakMode);
  TimelineBeats beats;
  beats.Grid = {120, 0, true};  // a beat every 500 ms
  std::unique_ptr<TweakSession> session = MakeTweakSession(form, tweakHost, beats);
  SessionControl control(*session);
  Recorder recorder(control, form.Show.ParamBorders, SessionRecorderHooks(control, 0, {}));
  form.FrameTimeRead = [&control] { control.Frame(); };
  // Entry 1 is edited: in the whole-show view it draws the working preset.
  session->Timeline()->OpenEntry(1);

  const std::vector<Move> moves = {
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
  const std::vector<Drawn> drawn = PlayLive(form, host, *this->recorder, recorder, moves);
  form.FrameTimeRead = nullptr;
  ASSERT_FALSE(recorder.Recording());
  ASSERT_GT(drawn.size(), 400u);

  const Played played = PlayedOver(SavedTake(form.Show.ParamBorders), drawn);
  EXPECT_LT(played.most, 1.0) << "the most at " << played.mostAt << " ms";
  RecordProperty("most_mean_channel_difference", std::to_string(played.most));
  RecordProperty("frames_compared", std::to_string(drawn.size()));
  // The picture changed during the performance: the comparison saw it.
  EXPECT_GT(MeanChannelDifference(drawn.front().pixels, drawn.back().pixels), 10.0);
}

TEST_F(RecordingShowTest, AnEntryOpenedWhileRecordingIsDrawnInItsPlaceWhenPlayed) {
  form.FormCreate({"-d"});
  ASSERT_TRUE(form.Show.TweakMode);
  std::unique_ptr<TweakSession> session = MakeTweakSession(form, tweakHost, TimelineBeats{});
  SessionControl control(*session);
  Recorder recorder(control, form.Show.ParamBorders, SessionRecorderHooks(control, 0, {}));
  TimelineEditor& timeline = *session->Timeline();
  timeline.OpenEntry(1);  // entry 1, on top, draws the working preset
  const std::vector<Move> moves = {
      {100, {ControlVerb::WholeShow, -1, 1}},
      {200, {ControlVerb::Record, -1, 1}},
      {400, {ControlVerb::SetBase, kClearRed, 90}},
      // Entry 0 opened: it draws the working preset, now preset 0, and entry
      // 1 its own again.
      {1000, {}, [&] { timeline.OpenEntry(0); }},
      {1600, {}, [&] { timeline.OpenEntry(1); }},
      {2000, {ControlVerb::SetBase, kClearBlue, 60}},
      {2400, {ControlVerb::Record, -1, 0}},
  };
  const std::vector<Drawn> drawn = PlayLive(form, host, *this->recorder, recorder, moves);
  const auto frameAfter = [&](uint32_t ms) {
    return std::find_if(drawn.begin(), drawn.end(), [ms](const Drawn& d) { return d.ms > ms; })->pixels;
  };
  ASSERT_GT(MeanChannelDifference(frameAfter(900), frameAfter(1100)), 10.0) << "opening entry 0 showed";

  Recording take = SavedTake(form.Show.ParamBorders);
  const Played played = PlayedOver(take, drawn);
  EXPECT_LT(played.most, 1.0) << "the most at " << played.mostAt << " ms";
  // The comparison sees the entries opened: played without them, the frames differ.
  ASSERT_GT(
      std::erase_if(take.Events, [](const RecordedEvent& e) { return e.Kind == RecordedKind::EditedEntry; }),
      0u);
  EXPECT_GT(PlayedOver(take, drawn).most, 10.0);
}

TEST_F(RecordingShowTest, AShowRunsRecordingLaysItsOverridesAsTheLiveRunLaidThem) {
  ShowRun live;
  ShowControl control(live.form, log);
  Recorder recorder(control, live.form.Show.ParamBorders, ShowRecorderHooks(control, live.form, {}));
  live.form.FrameTimeRead = [&control] { control.Frame(); };
  // A knob on the red: an override while away from its rest, let go there.
  const std::string controls = (dir.path() / "controls.txt").string();
  ASSERT_EQ(
      WriteControlsFile(controls, {{{MidiSourceKind::Control, 0, 7}, {ControlVerb::SetBase, kClearRed}}},
                        live.form.Show.ParamBorders),
      0);
  TempoSources tempo{recorder};
  MidiControls midi{recorder, tempo, live.form.Show.ParamBorders, controls};
  ASSERT_EQ(midi.Load(), "");
  const auto knob = [&midi](int value) {
    return [&midi, value] { midi.Handle({midi::MidiKind::ControlChange, 0, 7, value, 0.0}, 0); };
  };
  const std::vector<Move> moves = {
      // Held when the recording starts: in its snapshot.
      {0, {ControlVerb::Tempo, -1, 120, 0}},  // a beat every 500 ms
      {100, {ControlVerb::SetBase, kClearGreen, 200}},
      {200, {ControlVerb::Record, -1, 1}},
      {300, {}, knob(0)},  // at the red the show draws: taken over
      {400, {}, knob(127)},
      {700, {}, knob(64)},
      {1000, {}, knob(0)},  // back at rest: let go
      {1300, {ControlVerb::SetBase, kClearBlue, 40}},
      {1500, {ControlVerb::Morph, 1, 4}},  // to preset 1, from 2000 over 2000 ms
      {4500, {ControlVerb::ClearOverrides}},
      {5000, {ControlVerb::SetBase, kClearRed, 90}},
      {5500, {ControlVerb::Jump, -1, 8000}},
      {8500, {ControlVerb::SetBase, kClearGreen, 30}},
      {9000, {ControlVerb::Record, -1, 0}},
  };
  const std::vector<Drawn> drawn = PlayLive(live.form, live.host, *live.recorder, recorder, moves);
  live.form.FrameTimeRead = nullptr;
  ASSERT_FALSE(recorder.Recording());
  ASSERT_GT(drawn.size(), 350u);

  Recording take = SavedTake(live.form.Show.ParamBorders);
  ASSERT_TRUE(take.Snapshot.ShowRun);
  const Played played = PlayedOver(take, drawn);
  EXPECT_LT(played.most, 1.0) << "the most at " << played.mostAt << " ms";
  RecordProperty("show_run_most_mean_channel_difference", std::to_string(played.most));
  RecordProperty("show_run_frames_compared", std::to_string(drawn.size()));

  // The comparison sees the knob let go: played without it, the frames differ.
  const auto released = std::remove_if(take.Events.begin(), take.Events.end(), [](const RecordedEvent& e) {
    return e.Action.Verb == ControlVerb::ClearOverrides && e.Action.Parameter == kClearRed;
  });
  ASSERT_NE(released, take.Events.end());
  take.Events.erase(released, take.Events.end());
  EXPECT_GT(PlayedOver(take, drawn).most, 10.0);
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

// A published show's player names its recording's file in place of a take:
// the file plays as its take does, and one that does not read is said once.
TEST_F(RecordingShowTest, ANamedRecordingPlaysAsItsTakeAndOneThatDoesNotReadIsSaidOnce) {
  Create();
  Start();
  const TScene1ParamBorders& borders = form.Show.ParamBorders;
  Recording r;
  r.Snapshot.WholeShow = false;  // the working preset alone: not what the show draws
  for (int p = 0; p < kParamCount; ++p) r.Snapshot.Preset[size_t(p)] = form.Show.ScenePresets[0][size_t(p)];
  ASSERT_EQ(WriteRecordingFile("data/sceneseq0.live.txt", r, borders), 0);
  const std::string good = FormatRecording(r, borders);
  const int brokenLine = int(std::count(good.begin(), good.end(), '\n')) + 1;
  dir.Write("data/spoilt.live.txt", good + "100 explode\r\n");
  const uint32_t runStart = form.Clock.startTime;
  auto drawn = [&] {
    recorder->ClearCalls();
    FrameAt(form, host, runStart, 600);
    return recorder->Text();
  };
  FrameAt(form, host, runStart, 500);
  const std::string without = drawn();
  PlayTakeWhenShowStarts(form, 1);
  const std::string take = drawn();
  ASSERT_NE(take, without);
  PlayRecordingWhenShowStarts(form, "data/sceneseq0.live.txt");
  EXPECT_EQ(drawn(), take);
  PlayRecordingWhenShowStarts(form, "data/spoilt.live.txt");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn(), without);
  form.Shutdown();
  const std::string message = "the recording is not played: data/spoilt.live.txt, line " +
                              std::to_string(brokenLine) + ": '100 explode' is not an event";
  int said = 0;
  for (const std::string& line : Log())
    if (line.find(message) != std::string::npos) ++said;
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
