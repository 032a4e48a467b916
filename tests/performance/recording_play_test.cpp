// Playing a recording back: a performance on a tweak session, recorded
// through the recorder, played back at every frame's running time gives the
// working preset the live run drew at that frame (morphs mid-way, preset
// loads, the randomiser, values clamped); hand-written events play as
// written, in the order they were played.
#include "performance/recording_play.h"

#include <gtest/gtest.h>

#include "live/recorder.h"
#include "live/session_control.h"
#include "live/session_recording.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"
#include "support/tweak_session_parts.h"

namespace rv3::testing {
namespace {

constexpr int kRedParam = 0, kSizeParam = 5;

void ExpectSamePreset(const TScene1ParamIArray& played, const TScene1ParamIArray& live) {
  for (int p = 0; p < kParamCount; ++p) {
    SCOPED_TRACE("parameter " + std::to_string(p));
    EXPECT_EQ(played[size_t(p)].BaseVal, live[size_t(p)].BaseVal);
    EXPECT_EQ(played[size_t(p)].OscForm, live[size_t(p)].OscForm);
    EXPECT_EQ(played[size_t(p)].Osc1, live[size_t(p)].Osc1);
    EXPECT_EQ(played[size_t(p)].Osc2, live[size_t(p)].Osc2);
  }
}

// A snapshot of every value 0, the whole show with entry 1 drawing the
// working preset.
std::string SnapshotText(const TScene1ParamBorders& b) {
  std::string text =
      "time 0\r\npaused 0\r\nloop 0 0\r\ntempo 0\r\nwhole show 1\r\nedited entry 1\r\npreset source 0\r\n";
  for (int p = 0; p < kParamCount; ++p) text += "param " + b[size_t(p)].Label + " = 0 0 0 0\r\n";
  return text;
}

void ExpectSameState(const PlayedState& played, const PlayedState& expected) {
  ExpectSamePreset(played.Preset, expected.Preset);
  EXPECT_EQ(played.WholeShow, expected.WholeShow);
  EXPECT_EQ(played.EditedEntry, expected.EditedEntry);
  EXPECT_EQ(played.PresetSource, expected.PresetSource);
}

class RecordedPlayTest : public TweakTest {
 protected:
  RecordedPlayTest() {
    beats.Grid = {120, 0, true};  // a beat every 500 ms
    session = MakeTweakSession(form1, tweakHost, beats);
    control = std::make_unique<SessionControl>(*session);
    RecorderHooks hooks = SessionRecorderHooks(*control, 0, {});
    hooks.NewFile = [this] { return (dir.path() / "sceneseq0.live.txt").string(); };
    recorder = std::make_unique<Recorder>(*control, form1.Show.ParamBorders, std::move(hooks));
  }
  TScene1ParamIArray& Working() { return form1.Show.ScenePreset; }

  TempDir dir;
  TimelineBeats beats;
  std::unique_ptr<TweakSession> session;
  std::unique_ptr<SessionControl> control;
  std::unique_ptr<Recorder> recorder;
};

TEST_F(RecordedPlayTest, EveryFramePlaysBackAsTheLiveRunDrewIt) {
  struct Move {
    uint32_t ms;
    ControlAction action;
  };
  // A performance: knob moves (one beyond its border), a morph that a knob
  // move interrupts nothing of, a preset load cutting a second morph short,
  // the randomiser and a last morph on the bar.
  const Move moves[] = {
      {100, {ControlVerb::SetBase, kRedParam, 300}},
      {180, {ControlVerb::SetOscillators, kSizeParam, 1.5, -2}},
      {300, {ControlVerb::Morph, 2, 2}},  // 500 to 1500
      {900, {ControlVerb::SetBase, kRedParam, 12}},
      {1700, {ControlVerb::Morph, 1, 4}},  // 2000 to 4000
      {2600, {ControlVerb::LoadPreset, 2}},
      {2800, {ControlVerb::Randomise}},
      {3000, {ControlVerb::SetBase, kSizeParam, 2.25}},
      {3100, {ControlVerb::Morph, 1, 1, 1}},  // the bar at 4000, to 4500
  };
  form1.Clock.runningTime = 40;
  ASSERT_EQ(recorder->Start(0), "");
  std::vector<std::pair<uint32_t, TScene1ParamIArray>> drawn;
  size_t next = 0;
  for (uint32_t ms = 56; ms <= 5000; ms += 16) {  // the main loop's turns at about 60 fps
    // The application's order: the actions arrive while the last frame's
    // running time holds; then the frame's running time is read and the
    // morph moves to it.
    for (; next < std::size(moves) && moves[next].ms <= form1.Clock.runningTime; ++next)
      ASSERT_TRUE(recorder->Apply(moves[next].action).Applied) << next;
    form1.Clock.runningTime = ms;
    control->Frame();
    drawn.emplace_back(ms, Working());
  }
  ASSERT_EQ(recorder->Stop(), "");

  Recording recording;
  ASSERT_EQ(
      ReadRecordingFile((dir.path() / "sceneseq0.live.txt").string(), form1.Show.ParamBorders, recording), 0);
  for (const auto& [ms, live] : drawn) {
    SCOPED_TRACE("at " + std::to_string(ms) + " ms");
    const PlayedState played =
        RecordedStateAt(recording, ms, form1.Show.ScenePresets, form1.Show.ParamBorders);
    ExpectSamePreset(played.Preset, live);
    if (::testing::Test::HasFailure()) break;  // one frame's report is enough
  }
}

TEST_F(RecordedPlayTest, HandWrittenEventsPlayInTheOrderWritten) {
  const TScene1ParamBorders& b = form1.Show.ParamBorders;
  const std::string size = b[kSizeParam].Label;  // a sing: it passes smoothly in a morph
  std::string text = SnapshotText(b);
  text +=
      "-----\r\n"
      "1000 base " +
      size +
      " = 4\r\n"
      "// a jump back: what follows was played later, at earlier running times\r\n"
      "1200 jump 500\r\n"
      "600 base " +
      size +
      " = 2\r\n"
      "700 whole show 0\r\n"
      "2000 morph 2 2 beat from 2000 over 1000 linear\r\n";
  const Recording r = ParseRecording(text, "sceneseq0.live.txt", b);
  const auto& presets = form1.Show.ScenePresets;
  const float target = presets[2][kSizeParam].BaseVal;
  struct Case {
    double ms;
    float size;
    bool wholeShow;
  };
  const Case cases[] = {
      {0, 0, true},          {600, 0, true},  // an event shows after its running time
      {601, 2, true},        {701, 2, false},
      {1001, 2, false},  // both have come: the one played later (written after) holds
      {2000, 2, false},      {2500, (2 + target) / 2, false},
      {3000, target, false}, {9000, target, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    const PlayedState s = RecordedStateAt(r, c.ms, presets, b);
    EXPECT_FLOAT_EQ(s.Preset[kSizeParam].BaseVal, c.size);
    EXPECT_EQ(s.WholeShow, c.wholeShow);
  }
}

TEST_F(RecordedPlayTest, CursorGivesTheStatesWorkedOutFromTheSnapshot) {
  const TScene1ParamBorders& b = form1.Show.ParamBorders;
  const std::string size = b[kSizeParam].Label;
  const std::string red = b[kRedParam].Label;
  const std::string text = SnapshotText(b) +
                           "-----\r\n"
                           "1000 base " +
                           size +
                           " = 4\r\n"
                           "1100 base " +
                           red +
                           " = 9\r\n"  // played before the jump back, shown only from 1100 on
                           "1200 jump 500\r\n"
                           "600 base " +
                           size +
                           " = 2\r\n"
                           "700 whole show 0\r\n"
                           "2000 morph 2 2 beat from 2000 over 1000 linear\r\n"
                           "2400 base " +
                           red +
                           " = 7\r\n"
                           "3200 morph 1 2 bar from 3500 over 1000 eased\r\n"
                           "3800 preset 2\r\n"
                           "4100 whole show 1\r\n";
  const Recording r = ParseRecording(text, "sceneseq0.live.txt", b);
  const auto& presets = form1.Show.ScenePresets;
  std::vector<double> everyFrame;
  for (double ms = 0; ms <= 5000; ms += 1000.0 / 60.0) everyFrame.push_back(ms);
  struct Case {
    const char* what;
    std::vector<double> times;
  };
  const Case cases[] = {
      {"forward frame by frame", everyFrame},
      {"forward in long steps, across both morphs and the load",
       {1900, 2100, 2999, 3000, 3600, 3800, 3801, 6000}},
      {"the same time again", {2250, 2250, 2400, 2400, 2401, 2401}},
      {"back and forward again", {2600, 1500, 2600, 100, 5000, 3700, 3750}},
      {"across the jump back: an event played before it shows late",
       {550, 600, 601, 650, 1000, 1001, 1100, 1101, 1150}},
      {"first time in the middle of a morph", {2700, 2800, 3650}},
      {"on the events' own stamps", {600, 700, 1000, 2000, 2400, 3200, 3800, 4100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCursor cursor(r);
    for (double ms : c.times) {
      SCOPED_TRACE("at " + std::to_string(ms) + " ms");
      ExpectSameState(cursor.At(ms, presets, b), RecordedStateAt(r, ms, presets, b));
    }
  }
}

TEST_F(RecordedPlayTest, CursorPlayedForwardGoesThroughEachEventOnce) {
  const TScene1ParamBorders& b = form1.Show.ParamBorders;
  std::string text = SnapshotText(b) + "-----\r\n";
  for (int ms = 10; ms < 2000; ms += 10)
    text += std::to_string(ms) + " base " + b[kRedParam].Label + " = 1\r\n";
  const Recording r = ParseRecording(text, "sceneseq0.live.txt", b);
  RecordingCursor cursor(r);
  for (double ms = 0; ms <= 3000; ms += 1000.0 / 60.0) cursor.At(ms, form1.Show.ScenePresets, b);
  EXPECT_EQ(cursor.EventsGoneThrough(), r.Events.size());
}

}  // namespace
}  // namespace rv3::testing
