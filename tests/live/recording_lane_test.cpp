// The recording's lane on a headless tweak session: the chosen take read as
// marks with captions (a file that does not read said, nothing drawn of it),
// read again when it changes on disk but not while a recording runs; the
// pointer and keys moving (snapped, kept in time order), deleting and
// re-valuing marks, each one undo step; the take written back whole when the
// timeline saves, and the show marked as changed until then.
#include "live/recording_lane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "performance/recording_takes.h"
#include "support/show_files.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"
#include "support/tweak_session_parts.h"

namespace rv3::testing {
namespace {

constexpr int kLaneRed = 0, kLaneKind = 3, kLaneSize = 5;
// The panel's drawing room; 1600 pixels show the 16 s show, 10 ms a pixel.
constexpr float kLeft = 16, kTop = 300, kWidth = 1600, kHeight = 150;
constexpr uint32_t kLength = 16000;

RecordedEvent Event(uint32_t ms, ControlVerb verb, int parameter = -1, double value = 0, double value2 = 0) {
  RecordedEvent e;
  e.Ms = ms;
  e.Action = {verb, parameter, value, value2};
  return e;
}

RecordedEvent MorphEvent(uint32_t ms, int preset, double startMs) {
  RecordedEvent e = Event(ms, ControlVerb::Morph, preset, 4);
  e.MorphStartMs = startMs;
  e.MorphLengthMs = 2000;
  return e;
}

class RecordingLaneTest : public TweakTest {
 protected:
  RecordingLaneTest() {
    form1.Show.DemoLength = kLength;
    dir.Write("data/sceneseq0.txt",
              SequenceFile("lane show", kLength, "8", "data/music.ogg", {{0, 0, 8000}}));
    form1.Show.SceneSeq = {SeqEntry(0, 0, 8000)};
    beats.Grid = {120, 0, true};  // a beat every 500 ms
    take.Snapshot.Preset = form1.Show.ScenePresets[0];
    take.Events = {Event(1010, ControlVerb::SetBase, kLaneRed, 200), MorphEvent(2020, 1, 2500),
                   Event(4040, ControlVerb::LoadPreset, 2),
                   Event(6060, ControlVerb::SetBase, kLaneSize, 1.5)};
    Save(take, RecordingFileName(0));
  }
  void Save(const Recording& r, const std::string& file) {
    ASSERT_EQ(WriteRecordingFile(file, r, form1.Show.ParamBorders), 0);
  }
  void Open() {
    session = MakeTweakSession(form1, tweakHost, beats);
    session->SetLane(std::make_unique<RecordingLane>(
        session->Form(), 0, "data", [this] { return recording; }, [this] { return playing; }));
    Input().Place(Layout());
    Input().LayOutLanes();
  }
  static TimelineLayout Layout() {
    return LayoutTimeline(kLeft, kTop, kWidth, kHeight, kTimelineRecordedHeight);
  }
  TimelineInput& Input() { return *session->TimelineControl(); }
  TimelineEditor& Editor() { return *session->Timeline(); }
  const RecordingLane& Lane() { return static_cast<const RecordingLane&>(*session->Lane()); }
  std::vector<uint32_t> Times() {
    std::vector<uint32_t> times;
    for (const LaneMark& m : session->Lane()->Marks()) times.push_back(m.Ms);
    return times;
  }
  // A press on the mark at `ms`, held to `toMs`, released.
  void DragMark(uint32_t ms, double toMs, TimelineModifiers modifiers = {}) {
    const TimelineLayout layout = Layout();
    const double y = layout.Recorded.top + layout.Recorded.height / 2;
    Input().LanesPressed(kLeft + ms / 10.0, y, false);
    Input().PointerHeld(kLeft + toMs / 10, modifiers);
    Input().PointerReleased();
  }
  void SelectMark(uint32_t ms) { DragMark(ms, ms); }
  // A turn of the loop late enough for the lane to look at its file.
  void Look() { session->Poll(now += RecordingLane::kLookEveryMs); }
  void PressDelete() {
    Input().Clicked(true);
    Input().KeyDown(TimelineKey::Delete, {});
  }

  TempDir dir{true};
  TimelineBeats beats;
  Recording take;
  bool recording = false;
  int playing = 0;  // the take chosen to play; 0: the newest
  uint32_t now = 0;
  std::unique_ptr<TweakSession> session;
};

TEST_F(RecordingLaneTest, TheNewestTakeIsReadAsMarksWithTheirCaptionsAndValues) {
  Recording second = take;
  second.Events.pop_back();
  Save(second, NewTakeFile(0));
  Open();
  EXPECT_EQ(session->Lane()->File(), RecordingFileName(0, 2));
  const std::vector<LaneMark>& marks = session->Lane()->Marks();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(Times(), (std::vector<uint32_t>{1010, 2020, 4040}));
  EXPECT_EQ(marks[0].Caption, "base byte clear red = 200");
  EXPECT_EQ(marks[2].Caption, "preset 2");
  ASSERT_TRUE(marks[0].Value.has_value());
  EXPECT_EQ(*marks[0].Value, 200);
  EXPECT_EQ(marks[0].High, 255);
  EXPECT_FALSE(marks[1].Value.has_value());  // a morph has no one value to change
  EXPECT_FALSE(marks[2].Value.has_value());
  const TimelinePicture picture = session->TimelineState();
  ASSERT_NE(picture.LaneMarks, nullptr);
  EXPECT_EQ(picture.LaneMarks->size(), 3u);
  EXPECT_FALSE(picture.Unsaved);
}

TEST_F(RecordingLaneTest, TheLaneShowsTheTakeChosenToPlayAndFollowsTheChoice) {
  Recording second = take;
  second.Events.pop_back();
  Save(second, NewTakeFile(0));
  playing = 1;
  Open();
  EXPECT_EQ(session->Lane()->File(), RecordingFileName(0));
  EXPECT_EQ(Times(), (std::vector<uint32_t>{1010, 2020, 4040, 6060}));
  // An edit to the chosen take is written to it before another comes to play.
  SelectMark(4040);
  PressDelete();
  struct Case {
    int playing;
    std::string file;
    std::vector<uint32_t> times;
  };
  const Case cases[] = {
      {2, RecordingFileName(0, 2), {1010, 2020, 4040}},
      {1, RecordingFileName(0), {1010, 2020, 6060}},
      {0, RecordingFileName(0, 2), {1010, 2020, 4040}},  // the newest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playing);
    playing = c.playing;
    Look();
    EXPECT_EQ(session->Lane()->File(), c.file);
    EXPECT_EQ(Times(), c.times);
    EXPECT_FALSE(session->TimelineState().Unsaved);
  }
}

TEST_F(RecordingLaneTest, AFileThatDoesNotReadIsSaidAndDrawsNothingUntilItIsMended) {
  const std::string good = dir.Read(RecordingFileName(0));
  std::string broken = good;
  broken.replace(broken.find("6060 base"), 4, "soon");
  dir.Write(RecordingFileName(0), broken);
  Open();
  const TimelinePicture picture = session->TimelineState();
  EXPECT_NE(picture.LaneProblem.find(RecordingFileName(0)), std::string::npos) << picture.LaneProblem;
  EXPECT_NE(picture.LaneProblem.find("soon base"), std::string::npos) << picture.LaneProblem;
  EXPECT_TRUE(session->Lane()->Marks().empty());

  dir.Write(RecordingFileName(0), good + "\r\n");  // mended by hand
  Look();
  EXPECT_TRUE(session->Lane()->Problem().empty());
  EXPECT_EQ(session->Lane()->Marks().size(), 4u);
}

TEST_F(RecordingLaneTest, TheFileIsReadAgainWhenARecordingStopsNotWhileItRuns) {
  Open();
  recording = true;
  Recording longer = take;
  longer.Events.push_back(Event(7070, ControlVerb::Pause, -1, 1));
  Save(longer, NewTakeFile(0));
  Look();
  EXPECT_EQ(session->Lane()->Marks().size(), 4u);  // the take being written is left alone
  recording = false;
  Look();
  EXPECT_EQ(session->Lane()->File(), RecordingFileName(0, 2));
  EXPECT_EQ(Times().back(), 7070u);
}

TEST_F(RecordingLaneTest, EditsNotYetSavedGoToTheirTakeBeforeANewTakeComesToPlay) {
  Open();
  SelectMark(4040);
  PressDelete();
  recording = true;  // a second take is recorded
  Recording second = take;
  second.Events = {Event(500, ControlVerb::Tap)};
  Save(second, NewTakeFile(0));
  Look();
  EXPECT_TRUE(session->TimelineState().Unsaved);
  recording = false;
  Look();
  EXPECT_EQ(Times(), (std::vector<uint32_t>{500}));
  EXPECT_FALSE(session->TimelineState().Unsaved);
  Recording first;
  ASSERT_EQ(ReadRecordingFile(RecordingFileName(0), form1.Show.ParamBorders, first), 0);
  ASSERT_EQ(first.Events.size(), 3u);
  EXPECT_EQ(first.Events[2].Ms, 6060u);

  // A file looked at no sooner than the lane looks.
  Save(take, RecordingFileName(0, 3));
  session->Poll(now + 1);
  EXPECT_EQ(Times(), (std::vector<uint32_t>{500}));
  Look();
  EXPECT_EQ(Times().size(), 4u);
}

TEST_F(RecordingLaneTest, EachEditIsOneUndoStepThatUndoAndRedoTakeBackAndForth) {
  Open();
  struct Case {
    const char* name;
    std::function<void()> edit;
    std::vector<uint32_t> times;  // after the edit
  };
  const std::vector<Case> cases = {
      // Snapped to the nearest beat and put after the morph, in time order.
      {"move", [this] { DragMark(1010, 3160); }, {2020, 3000, 4040, 6060}},
      {"move free with Alt",
       [this] {
         DragMark(1010, 3163, {false, false, true});
       },
       {2020, 3163, 4040, 6060}},
      {"delete with the key",
       [this] {
         SelectMark(4040);
         PressDelete();
       },
       {1010, 2020, 6060}},
      {"value",
       [this] {
         SelectMark(6060);
         Editor().SetSelectedMarkValue("2,5");
       },
       {1010, 2020, 4040, 6060}},
  };
  const std::string before = FormatRecording(Lane().Take(), form1.Show.ParamBorders);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t steps = session->Form().History().UndoDepth();
    c.edit();
    EXPECT_EQ(Times(), c.times);
    EXPECT_EQ(session->Form().History().UndoDepth(), steps + 1);
    EXPECT_TRUE(session->TimelineState().Unsaved);
    const std::string after = FormatRecording(Lane().Take(), form1.Show.ParamBorders);
    EXPECT_NE(after, before);
    session->KeyDown(TweakKey::Undo);
    EXPECT_EQ(FormatRecording(Lane().Take(), form1.Show.ParamBorders), before);
    EXPECT_FALSE(session->TimelineState().Unsaved);
    session->KeyDown(TweakKey::Redo);
    EXPECT_EQ(FormatRecording(Lane().Take(), form1.Show.ParamBorders), after);
    session->KeyDown(TweakKey::Undo);
  }
  // A press that does not move a mark, or a press beside every mark, is no step.
  const size_t steps = session->Form().History().UndoDepth();
  SelectMark(2020);
  DragMark(3000, 5000);
  EXPECT_EQ(session->Form().History().UndoDepth(), steps);
  EXPECT_EQ(Times(), (std::vector<uint32_t>{1010, 2020, 4040, 6060}));
}

TEST_F(RecordingLaneTest, AMovedMorphKeepsItsBeatAlongAndEntriesStayAsTheyWere) {
  Open();
  DragMark(2020, 3000);
  ASSERT_EQ(Times(), (std::vector<uint32_t>{1010, 3000, 4040, 6060}));
  EXPECT_EQ(Lane().Take().Events[1].MorphStartMs, 2500 + 980);
  EXPECT_EQ(form1.Show.SceneSeq[0].WindowStart, 0u);
  EXPECT_EQ(form1.Show.SceneSeq[0].WindowEnd, 8000u);
  // Delete takes the selected mark, not the entry being edited.
  form1.View.EditedEntry = 0;
  SelectMark(3000);
  PressDelete();
  EXPECT_EQ(Times(), (std::vector<uint32_t>{1010, 4040, 6060}));
  EXPECT_EQ(form1.Show.SceneSeq.size(), 1u);
}

TEST_F(RecordingLaneTest, ValuesStayWithinTheParametersBorders) {
  take.Events.push_back(Event(7000, ControlVerb::SetBase, kLaneKind, 2));
  take.Events.push_back(Event(7500, ControlVerb::SetOscillator1, kLaneSize, 2));
  Save(take, RecordingFileName(0));
  Open();
  struct Case {
    uint32_t ms;
    const char* typed;
    double value;  // the value afterwards
    bool refused;
  };
  const Case cases[] = {
      {6060, "5", 5, false},     {6060, "5,5", 5, true},
      {6060, "-1", 5, true},     {7000, "3.6", 4, false},  // a byte takes whole values
      {7500, "-40", -40, false},                           // an oscillator's value has no borders
      {4040, "1", 0, true},                                // a preset load has no value to change
      {7000, "many", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.ms));
    SelectMark(c.ms);
    const int mark = Editor().SelectedMark();
    ASSERT_GE(mark, 0);
    const std::string answer = Editor().SetSelectedMarkValue(c.typed);
    EXPECT_EQ(!answer.empty(), c.refused) << answer;
    const LaneMark& m = session->Lane()->Marks()[size_t(mark)];
    if (m.Value) {
      EXPECT_EQ(*m.Value, c.value);
    }
  }
}

TEST_F(RecordingLaneTest, SavingWritesTheTakeWholeWithTheSequenceAndUndoStillWorksAfter) {
  Open();
  DragMark(1010, 1500);
  SelectMark(6060);
  Editor().SetSelectedMarkValue("3");
  EXPECT_TRUE(session->TimelineState().Unsaved);
  Editor().Save();
  EXPECT_TRUE(tweakHost.messages.empty());
  EXPECT_FALSE(session->TimelineState().Unsaved);
  Recording saved;
  ASSERT_EQ(ReadRecordingFile(RecordingFileName(0), form1.Show.ParamBorders, saved), 0);
  EXPECT_EQ(FormatRecording(saved, form1.Show.ParamBorders),
            FormatRecording(Lane().Take(), form1.Show.ParamBorders));
  EXPECT_EQ(saved.Events[0].Ms, 1500u);
  EXPECT_EQ(saved.Events[3].Action.Value, 3);

  // Its own write is not a change on disk: the history still reaches the take.
  Look();
  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(Lane().Take().Events[3].Action.Value, 1.5);
  EXPECT_TRUE(session->TimelineState().Unsaved);
}

TEST_F(RecordingLaneTest, UndoAfterTheTakeWasReplacedOnDiskLeavesTheNewTakeAlone) {
  Open();
  SelectMark(4040);
  PressDelete();
  Recording other = take;
  other.Events = {Event(500, ControlVerb::Tap), Event(900, ControlVerb::Tap)};
  Save(other, RecordingFileName(0));
  Look();
  ASSERT_EQ(Times(), (std::vector<uint32_t>{500, 900}));
  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(Times(), (std::vector<uint32_t>{500, 900}));
}

}  // namespace
}  // namespace rv3::testing
