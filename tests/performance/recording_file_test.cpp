// The recording's side file: every kind of event and the snapshot written and
// read back alike, a hand-written file read as written, each faulty line
// refused with its file, line and text, and the file written whole.
#include "performance/recording_file.h"
// The recording's side file: every kind of event and the snapshot (of tweak
// mode and of a show run) written and read back alike, a hand-written file
// read as written, an earlier file read, each faulty line refused with its
// file, line and text, and the file written whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/errors.h"
#include "performance/recording_file.h"
#include "support/scene_data.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

// Numbered borders give "sing border N" labels; parameter 0 becomes a byte colour so the file
// shows both kinds of label.
TScene1ParamBorders RecordingBorders() {
  TScene1ParamBorders b = testing::NumberedBorders();
  b[0] = {"byte clear colour red", 0, 255, "clear and colours"};
  return b;
}

RecordedEvent Act(uint32_t ms, ControlAction a) {
  RecordedEvent e;
  e.Ms = ms;
  e.Action = a;
  return e;
}

// Snapshot fields in order: time 12345, paused, loop 1000..9000, tempo 121.5, not whole show,
// edited entry 3, preset source 2. This matches the lines checked in the first test.
Recording EveryRecordedKind() {
  Recording r;
  r.Snapshot = {12345, true, 1000, 9000, 121.5, false, 3, 2, {}};
  // Parameter p gets base 0.25p, form p % 7 (within the 0 to 6 a file accepts), Osc1 -0.0004p and
  // Osc2 40; e.g. p = 1 is written "0,25 1 -0,0004 40".
  for (int p = 0; p < kParamCount; ++p)
    r.Snapshot.Preset[size_t(p)] = {"", 0.25f * float(p), uint8_t(p % 7), -0.0004f * float(p), 40.0f};
  // After the jump to 4000 the times run back to 4000; the file must keep this order, not sort it.
  // ClearOverrides appears without and with a parameter, the latter written as a "release" line.
  r.Events = {
      Act(12345, {ControlVerb::SetBase, 0, 200}),
      Act(12350, {ControlVerb::SetOscillator1, 93, 0.125}),
      Act(12350, {ControlVerb::SetOscillator2, 5, -3.5}),
      Act(12360, {ControlVerb::SetOscillators, 7, 1.5, 2.75}),
      Act(12400, {ControlVerb::LoadPreset, 3}),
      Act(12500, {ControlVerb::Tap}),
      Act(12600, {ControlVerb::Randomise}),
      Act(12700, {ControlVerb::ClearOverrides}),
      Act(12750, {ControlVerb::ClearOverrides, 0}),
      Act(12800, {ControlVerb::Jump, -1, 4000}),
      Act(4000, {ControlVerb::Pause, -1, 1}),
      Act(4000, {ControlVerb::Loop, -1, 2000, 6000}),
      Act(4000, {ControlVerb::Tempo, -1, 128.25, 500}),
      Act(4100, {ControlVerb::StepBeat, -1, -2}),
      Act(4200, {ControlVerb::StepBar, -1, 3}),
      Act(4300, {ControlVerb::WholeShow, -1, 0}),
  };
  // Written as "morph 12 4 bar from ... over ... eased": parameter, value, the start kind, then
  // the morph's start and length.
  RecordedEvent morph = Act(4400, {ControlVerb::Morph, 12, 4, double(MorphStart::NextBar)});
  morph.MorphStartMs = 4921.875;  // a beat at 128 bpm is 468,75 ms
  morph.MorphLengthMs =
      4 * 60000.0 / 127;  // no decimal text is this double: the shortest that reads back as it
  morph.Curve = MorphCurve::Eased;
  r.Events.push_back(morph);
  // A Param event carries four values of its own, written "param sing border 2 = 7,5 3 0,001 12".
  RecordedEvent param = Act(4500, {ControlVerb::Randomise, 2});
  param.Kind = RecordedKind::Param;
  param.Values = {"", 7.5f, 3, 0.001f, 12.0f};
  r.Events.push_back(param);
  // Written "4600 edited entry 2 preset source 1" from the parameter and the value.
  RecordedEvent entry = Act(4600, {ControlVerb::WholeShow, 2, 1});
  entry.Kind = RecordedKind::EditedEntry;
  r.Events.push_back(entry);
  return r;
}

// A show run's: its tempo with the beat's place, the overrides held, no
// working preset.
Recording ShowRunRecording() {
  // A show run's snapshot writes its tempo with the beat's place ("tempo 120 250") and the held
  // overrides instead of parameter lines.
  Recording r;
  r.Snapshot.ShowRun = true;
  r.Snapshot.Ms = 2500;
  r.Snapshot.Bpm = 120;
  r.Snapshot.BeatAtMs = 250;
  r.Snapshot.Overrides.Set(0, 7);
  r.Snapshot.Overrides.Set(5, 0.5f);
  r.Events = {Act(2600, {ControlVerb::ClearOverrides, 5}), Act(2700, {ControlVerb::SetBase, 0, 9})};
  return r;
}

// Only the four numbers are compared; labels are not.
void ExpectSameParam(const TScene1ParamInterface& a, const TScene1ParamInterface& b) {
  EXPECT_EQ(a.BaseVal, b.BaseVal);
  EXPECT_EQ(a.OscForm, b.OscForm);
  EXPECT_EQ(a.Osc1, b.Osc1);
  EXPECT_EQ(a.Osc2, b.Osc2);
}

void ExpectSameRecording(const Recording& a, const Recording& b) {
  EXPECT_EQ(a.Snapshot.Ms, b.Snapshot.Ms);
  EXPECT_EQ(a.Snapshot.Paused, b.Snapshot.Paused);
  EXPECT_EQ(a.Snapshot.LoopStart, b.Snapshot.LoopStart);
  EXPECT_EQ(a.Snapshot.LoopEnd, b.Snapshot.LoopEnd);
  EXPECT_EQ(a.Snapshot.Bpm, b.Snapshot.Bpm);
  EXPECT_EQ(a.Snapshot.WholeShow, b.Snapshot.WholeShow);
  EXPECT_EQ(a.Snapshot.EditedEntry, b.Snapshot.EditedEntry);
  EXPECT_EQ(a.Snapshot.PresetSource, b.Snapshot.PresetSource);
  EXPECT_EQ(a.Snapshot.ShowRun, b.Snapshot.ShowRun);
  EXPECT_EQ(a.Snapshot.BeatAtMs, b.Snapshot.BeatAtMs);
  for (int p = 0; p < kParamCount; ++p) {
    ExpectSameParam(a.Snapshot.Preset[size_t(p)], b.Snapshot.Preset[size_t(p)]);
    EXPECT_EQ(a.Snapshot.Overrides.Value(p), b.Snapshot.Overrides.Value(p)) << p;
  }
  ASSERT_EQ(a.Events.size(), b.Events.size());
  for (size_t i = 0; i < a.Events.size(); ++i) {
    const RecordedEvent& x = a.Events[i];
    const RecordedEvent& y = b.Events[i];
    SCOPED_TRACE(RecordedEventText(x, RecordingBorders()));
    EXPECT_EQ(x.Ms, y.Ms);
    EXPECT_EQ(x.Kind, y.Kind);
    EXPECT_EQ(x.Action.Verb, y.Action.Verb);
    EXPECT_EQ(x.Action.Parameter, y.Action.Parameter);
    // Action values are compared after narrowing to float, so a read value need only agree to
    // float precision; the morph times below are compared as exact doubles.
    EXPECT_EQ(float(x.Action.Value), float(y.Action.Value));
    EXPECT_EQ(float(x.Action.Value2), float(y.Action.Value2));
    EXPECT_EQ(x.MorphStartMs, y.MorphStartMs);
    EXPECT_EQ(x.MorphLengthMs, y.MorphLengthMs);
    EXPECT_EQ(x.Curve, y.Curve);
    if (x.Kind == RecordedKind::Param) ExpectSameParam(x.Values, y.Values);
  }
}

// The written text uses CRLF line ends and a decimal comma. Reading it and writing it again must
// give the same text byte for byte.
TEST(RecordingFile, EveryEventAndTheSnapshotReadBackAsWritten) {
  const TScene1ParamBorders b = RecordingBorders();
  const std::string text = FormatRecording(EveryRecordedKind(), b);
  // Each fragment is bracketed by line ends so it must match a whole line.
  for (const char* line :
       {"\r\ntime 12345\r\npaused 1\r\nloop 1000 9000\r\ntempo 121,5\r\nwhole show 0\r\nedited entry "
        "3\r\npreset "
        "source 2\r\n",
        "\r\nparam byte clear colour red = 0 0 0 40\r\n", "\r\nparam sing border 1 = 0,25 1 -0,0004 40\r\n",
        "\r\n-----\r\n", "\r\n12345 base byte clear colour red = 200\r\n",
        "\r\n12360 oscillators sing border 7 = 1,5 2,75\r\n",
        "\r\n4400 morph 12 4 bar from 4921,875 over 1889,763779527559 eased\r\n",
        "\r\n4500 param sing border 2 = 7,5 3 0,001 12\r\n", "\r\n12750 release byte clear colour red\r\n",
        "\r\n4600 edited entry 2 preset source 1\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // The file name is only carried into errors.
  const Recording back = ParseRecording(text, "sceneseq0.live.txt", b);
  ExpectSameRecording(back, EveryRecordedKind());
  EXPECT_EQ(FormatRecording(back, b), text);
}

TEST(RecordingFile, AShowRunsSnapshotReadsBackWithItsTempoAndOverridesAndNoWorkingPreset) {
  const TScene1ParamBorders b = RecordingBorders();
  const std::string text = FormatRecording(ShowRunRecording(), b);
  const std::string snapshot =
      "\r\nshow run 1\r\ntime 2500\r\npaused 0\r\nloop 0 0\r\ntempo 120 250\r\n"
      "override byte clear colour red = 7\r\noverride sing border 5 = 0,5\r\n-----\r\n"
      "2600 release sing border 5\r\n2700 base byte clear colour red = 9\r\n";
  EXPECT_NE(text.find(snapshot), std::string::npos) << text;
  // No parameter line at all: a show run has no working preset.
  EXPECT_EQ(text.find("\r\nparam "), std::string::npos) << text;
  const Recording back = ParseRecording(text, "sceneseq0.live.txt", b);
  ExpectSameRecording(back, ShowRunRecording());
  EXPECT_EQ(FormatRecording(back, b), text);
}

TEST(RecordingFile, AValueTooSmallForItsDecimalsWritesTheSameTextOnceRead) {
  const TScene1ParamBorders b = RecordingBorders();
  Recording r = EveryRecordedKind();
  // Events[1] is the SetOscillator1 event. Only the text written a second time is required to
  // match, not the value itself.
  r.Events[1].Action.Value = 1e-30;  // an oscillator value beyond 18 decimals
  const std::string text = FormatRecording(r, b);
  EXPECT_EQ(FormatRecording(ParseRecording(text, "sceneseq0.live.txt", b), b), text);
}

// A snapshot as a hand would write it: its lines in another order, the
// parameters last to first, LF line ends and blanks after values.
std::string HandSnapshot(const std::string& before = "") {
  std::string s = "// taken by hand\nwhole show 1\ntempo 0\nloop 0 0  \n" + before +
                  "paused 0\ntime 0\nedited entry 2\npreset source 1\n";
  const TScene1ParamBorders b = RecordingBorders();
  // Parameter p gets base p, so reading proves each line reached its own parameter despite the
  // reversed order.
  for (int p = kParamCount - 1; p >= 0; --p)
    s += "param " + b[size_t(p)].Label + " = " + std::to_string(p) + " 0 0 0\n";
  return s;
}

TEST(RecordingFile, HandWrittenEventsReadAsWritten) {
  // A comment line, a blank line, a doubled space after the time and trailing blanks must all be
  // accepted.
  const std::string text = HandSnapshot() +
                           "-----\n"
                           "// the red goes up\n"
                           "\n"
                           "1500  base byte clear colour red = 255   \n"
                           "1499 oscillator 2 sing border 4 = 0,5\n"
                           "3000 morph 2 0,5 beat from 3250 over 250 linear\n";
  const Recording r = ParseRecording(text, "sceneseq1.live.txt", RecordingBorders());
  EXPECT_TRUE(r.Snapshot.WholeShow);
  EXPECT_EQ(r.Snapshot.Bpm, 0.0);
  EXPECT_EQ(r.Snapshot.EditedEntry, 2);
  EXPECT_EQ(r.Snapshot.PresetSource, 1);
  for (int p = 0; p < kParamCount; ++p) EXPECT_EQ(r.Snapshot.Preset[size_t(p)].BaseVal, float(p));
  // The comment and the blank line yield no events.
  ASSERT_EQ(r.Events.size(), 3u);
  // In the file's order, times as written: a recording may run back after a jump.
  EXPECT_EQ(r.Events[0].Ms, 1500u);
  EXPECT_EQ(r.Events[0].Action.Verb, ControlVerb::SetBase);
  EXPECT_EQ(r.Events[0].Action.Value, 255.0);
  EXPECT_EQ(r.Events[1].Ms, 1499u);
  EXPECT_EQ(r.Events[1].Action.Parameter, 4);
  EXPECT_EQ(r.Events[2].Action.Value, 0.5);
  EXPECT_EQ(r.Events[2].MorphStartMs, 3250.0);
}

// A recording saved before the snapshot named the edited entry and the
// preset source still reads: no edited entry, preset 0's reactions.
TEST(RecordingFile, AnEarlierSnapshotWithoutTheEditedEntryReadsWithNone) {
  // Dropping both lines must still read, with -1 and 0 as the defaults; with no "show run" line
  // the snapshot counts as tweak mode.
  std::string text = HandSnapshot() + "-----\n100 tap\n";
  for (const char* line : {"edited entry 2\n", "preset source 1\n"})
    text.erase(text.find(line), std::strlen(line));
  const Recording r = ParseRecording(text, "sceneseq0.live.txt", RecordingBorders());
  EXPECT_FALSE(r.Snapshot.ShowRun) << "recorded in tweak mode";
  EXPECT_FALSE(r.Snapshot.Overrides.Any());
  EXPECT_EQ(r.Snapshot.EditedEntry, -1);
  EXPECT_EQ(r.Snapshot.PresetSource, 0);
  EXPECT_EQ(r.Events.size(), 1u);
}

// Expected 1-based line of the fault and a fragment of its message.
struct RecordingRefusal {
  std::string text;
  int line;
  const char* problem;
};

TEST(RecordingFile, RefusesEachFaultWithFileLineAndText) {
  const std::string snap = HandSnapshot() + "-----\n";
  const int first = 8 + kParamCount + 2;  // the first event's line: 8 snapshot lines, the parameters, -----
  const RecordingRefusal cases[] = {
      {HandSnapshot("colour 1\n") + "-----\n", 5, "is not a snapshot line"},
      {HandSnapshot("paused 1\n") + "-----\n", 6, "repeats a line of the snapshot"},
      {HandSnapshot("tempo 10\n"), 5, "repeats a line of the snapshot"},
      {"time 0\npaused 0\nloop 0 0\ntempo 0\ntempo 1\n", 5, "repeats a line of the snapshot"},
      {"time 0\npaused 0\nloop 0 0\ntempo 0\nwhole show 1\nedited entry -1\npreset source 0\n-----\n", 8,
       "ends a snapshot without parameter 'byte clear colour red'"},
      {HandSnapshot("edited entry 255\n"), 5, "has edited entry '255', not -1 to 254"},
      {HandSnapshot("preset source -1\n"), 5, "has preset source '-1', not 0 to 999"},
      {"time 0\npaused 0\nloop 0 0\nwhole show 1\n-----\n", 5, "ends a snapshot without its 'tempo' line"},
      {HandSnapshot("param byte clear colour red = 1 0 0 0\n") + "-----\n", 9 + kParamCount,
       "names a parameter the snapshot has already"},
      {HandSnapshot("param no such = 1 0 0 0\n"), 5, "names no parameter of the borders file"},
      {HandSnapshot("param sing border 3 = 1 7 0 0\n"), 5, "has formula '7', not 0 to 6"},
      {HandSnapshot("param sing border 3 = 1 0 0.5 0\n"), 5, "not a number (write 0,5)"},
      {HandSnapshot("param sing border 3 = 1 0 0 0 9\n"), 5, "has '9' after its values"},
      {HandSnapshot(), 8 + kParamCount + 1, "ends before the snapshot's end (-----)"},
      {snap + "12 explode\n", first, "is not an event"},
      {snap + "-5 tap\n", first, "has running time '-5', not 0 to"},
      {snap + "1,5 tap\n", first, "has running time '1,5'"},
      {snap + "100 base byte clear colour red 5\n", first, "has no ' = ' after the parameter's label"},
      {snap + "100 base byte clear colour blue = 5\n", first, "names no parameter of the borders file"},
      {snap + "100 base byte clear colour red = NAN\n", first, "has value 'NAN', not a number"},
      {snap + "100 oscillators sing border 1 = 5\n", first, "has value '', not a number"},
      {snap + "tap\n100 tap\n", first, "has running time 'tap'"},
      {snap + "100 tap\n100 preset 1000\n", first + 1, "has preset '1000', not 0 to 999"},
      {snap + "100 pause 2\n", first, "has pause '2', not 0 to 1"},
      {snap + "100 tempo 500 0\n", first, "has a tempo outside 20 to 400 bpm"},
      {snap + "100 morph 1 4 now from 0 over 0 linear\n", first,
       "starts a morph on neither the next beat nor bar"},
      {snap + "100 morph 1 4 bar from 0 over 0 wobbly\n", first, "has a curve neither linear nor eased"},
      {snap + "100 morph 1 4 bar from -0,5 over 0 linear\n", first, "has running time '-0,5', not 0 to"},
      {snap + "100 morph 1 4 bar from 0 over 1e999 linear\n", first, "has length '1e999', not 0 to"},
      {snap + "100 morph 1 4 bar at 0 over 0 linear\n", first, "is not an event"},
      {snap + "100 tap tap\n", first, "has 'tap' after its values"},
      {HandSnapshot("show run 2\n"), 5, "has show run '2', not 0 to 1"},
      {"show run 1\ntime 0\npaused 0\nloop 0 0\n-----\n", 5, "ends a snapshot without its 'tempo' line"},
      {"show run 1\ntime 0\npaused 0\nloop 0 0\ntempo 120 x\n-----\n", 5, "has beat time 'x', not a number"},
      {HandSnapshot("override no such = 1\n"), 5, "names no parameter of the borders file"},
      {HandSnapshot("override sing border 3 = 1\noverride sing border 3 = 2\n"), 6,
       "names a parameter the snapshot has already"},
      {HandSnapshot("override sing border 3 = 1,5 2\n"), 5, "has '2' after its values"},
      {snap + "100 release byte clear colour blue\n", first, "names no parameter of the borders file"},
      {snap + "100 edited entry 255 preset source 0\n", first, "has edited entry '255', not -1 to 254"},
      {snap + "100 edited entry 1\n", first, "is not an event"},
  };
  for (const RecordingRefusal& c : cases) {
    // The trace shows at most the text's last 60 characters.
    SCOPED_TRACE(c.text.substr(c.text.size() > 60 ? c.text.size() - 60 : 0));
    // Only a ConversionError is caught; any other exception escapes and fails the test.
    try {
      ParseRecording(c.text, "data/sceneseq0.live.txt", RecordingBorders());
      ADD_FAILURE() << "read without an error";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.File, "data/sceneseq0.live.txt");
      EXPECT_EQ(e.Line, c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(RecordingFile, NamesItsTakesAndWritesOverTheOldFileWhole) {
  // A take with a second number gets it between "live" and "txt".
  EXPECT_EQ(RecordingFileName(0), "data/sceneseq0.live.txt");
  EXPECT_EQ(RecordingFileName(2, 3), "data/sceneseq2.live.3.txt");
  testing::TempDir dir;
  const std::string file = (dir.path() / "sceneseq0.live.txt").string();
  Recording read;
  // Reading a file that does not exist yet returns nonzero.
  EXPECT_NE(ReadRecordingFile(file, RecordingBorders(), read), 0);
  { std::ofstream(file) << "an older take"; }
  ASSERT_EQ(WriteRecordingFile(file, EveryRecordedKind(), RecordingBorders()), 0);
  ASSERT_EQ(ReadRecordingFile(file, RecordingBorders(), read), 0);
  ExpectSameRecording(read, EveryRecordedKind());
  // Nothing is left beside it.
  size_t files = 0;
  // Exactly one file must remain, so no second file is left in the folder after writing.
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace rv3
