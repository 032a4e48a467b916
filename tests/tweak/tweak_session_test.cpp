// The tweak session driven headless, as a window would drive it: the pointer
// on the timeline's ruler and lanes (in window pixels, the panel away from the
// window's edge), the modifiers that choose the snapping, the session's keys
// and the undo history. A click or a drag back to where it began changes
// nothing; a moved entry keeps its length exactly.
#include "tweak/tweak_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/recording/recording.h"
#include "support/show_files.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

// The panel's drawing room 16 pixels in from the window's left and 300 down;
// 1600 pixels show the 16 s show, 10 ms a pixel.
constexpr float kLeft = 16, kTop = 300, kWidth = 1600, kHeight = 150;
// 16 s at 10 ms a pixel fills the 1600-pixel width exactly.
constexpr uint32_t kLength = 16000;

// Window pixel of a time: X(4000) = 16 + 400 = 416.
double X(double ms) { return kLeft + ms / 10; }
// Middle of a lane in window pixels, taking each lane as kTimelineMaxLaneHeight tall. That holds
// while there is a single lane, and the two test entries do not overlap.
double LaneY(int lane) {
  const TimelineLayout layout = LayoutTimeline(kLeft, kTop, kWidth, kHeight);
  return layout.Lanes.top + (lane + 0.5) * kTimelineMaxLaneHeight;
}

class TweakSessionTest : public ::testing::Test {
 protected:
  // Sets up two presets and two entries, then a session over Form1's parts. TimeJumped is replaced
  // before the commands move into the session, so every jump is recorded in jumps.
  TweakSessionTest() {
    form1.Show.TweakMode = true;
    for (int i = 0; i < kParamCount; ++i) form1.Show.ParamBorders[i] = TestBorderRow(i);
    for (float shift : {1.0f, 2.0f})
      form1.Show.ScenePresets.push_back(PresetFromBorders(form1.Show.ParamBorders, shift));
    form1.Show.PresetCount = 2;
    form1.Show.TextureCount = 4;
    form1.Show.DemoLength = kLength;
    // Off the beat grid on purpose: snapping an unmoved end would show.
    form1.Show.SceneSeq = {SeqEntry(0, 2030, 6060), SeqEntry(1, 9010, 12000)};
    form1.Show.SeqEntryCount = 2;
    TweakCommands commands = EngineCommands(form1);
    commands.TimeJumped = [this](uint32_t t) { jumps.push_back(t); };
    session = std::make_unique<TweakSession>(
        TweakEngineParts{form1.Show,
                         form1.Clock,
                         form1.View,
                         form1.Random,
                         std::move(commands),
                         {form1.Show, form1.Device, form1.Screen, form1, form1.Controls.SceneSeqBox,
                          form1.TerminateRequested},
                         {}},
        tweakHost, DataFolderWatch("data", 0));
    TimelineBeats beats;  // 120 bpm from 0: a beat every 500 ms, a bar every 2000
    beats.Grid = {120, 0, true};
    session->Music().PublishBeats(beats);
    // The panel is placed once here, so the first pointer event already has a layout.
    Picture();
  }
  TimelineInput& Input() { return *session->TimelineControl(); }
  // One picture of the panel: placed, then the lanes laid out.
  void Picture() {
    Input().Place(LayoutTimeline(kLeft, kTop, kWidth, kHeight));
    Input().LayOutLanes();
  }
  // Press on `fromMs` in lane 0, hold at `toMs`, release.
  void Drag(double fromMs, double toMs, TimelineModifiers modifiers = {}) {
    // The third argument is false for a plain press; the double-click test passes true for the
    // second click.
    Input().LanesPressed(X(fromMs), LaneY(0), false);
    Input().PointerHeld(X(toMs), modifiers);
    Input().PointerReleased();
    // Laying out again after the release lets the next drag hit-test against the changed entries.
    Picture();
  }
  std::pair<uint32_t, uint32_t> WindowOf(int entry) const {
    return {form1.Show.SceneSeq[entry].WindowStart, form1.Show.SceneSeq[entry].WindowEnd};
  }

  FakeHost host;
  FakeTweakHost tweakHost;
  TForm1 form1{host};
  std::vector<uint32_t> jumps;
  std::unique_ptr<TweakSession> session;
};

TEST_F(TweakSessionTest, InTweakModeTheSessionHasItsTimelineAndNoWindow) {
  EXPECT_TRUE(session->Live());
  EXPECT_TRUE(session->Form().Visible);
  EXPECT_EQ(session->Timeline()->SequenceFile(), "data/sceneseq0.txt");
  EXPECT_EQ(session->TimelineState().Entries->size(), 2u);
}

// Entry 0 starts as 2030 to 6060, 4030 long; start and end give its window after the drag.
struct DragCase {
  const char* name;
  double fromMs, toMs;  // where the pointer is pressed and held
  TimelineModifiers modifiers;
  uint32_t start, end;  // entry 0 afterwards
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class TimelinePointer : public TweakSessionTest, public ::testing::WithParamInterface<DragCase> {};

// With 500 ms beats, pressing at 4000 and holding at 4700 moves the body 700 ms: the start becomes
// 2730, snapped to 2500, and the end 2500 + 4030 = 6530. With Shift, +1270 gives 3300, snapped to
// the bar at 4000, while Alt keeps 2730. A press at 2030 or 6060 lands on an edge and moves only
// that end. An end held at 5360 snaps to 5500; held at 0, it stops at the start plus 1, 2031.
TEST_P(TimelinePointer, MovesTheEntryAsTheModifiersSay) {
  const DragCase& c = GetParam();
  Drag(c.fromMs, c.toMs, c.modifiers);
  // Entry 1 lies in the same lane and must never move with entry 0.
  EXPECT_EQ(WindowOf(0), std::make_pair(c.start, c.end));
  EXPECT_EQ(WindowOf(1), std::make_pair(9010u, 12000u));
}

// Body moves keep the length (4030); the start snaps. Beats are 500 ms, bars 2000 ms.
INSTANTIATE_TEST_SUITE_P(
    ModifiersAndEnds, TimelinePointer,
    ::testing::Values(DragCase{"BodySnapsToTheBeat", 4000, 4700, {}, 2500, 6530},
                      DragCase{"BodyWithShiftSnapsToTheBar", 4000, 5270, {true, false, false}, 4000, 8030},
                      DragCase{"BodyWithAltIsFree", 4000, 4700, {false, false, true}, 2730, 6760},
                      DragCase{"BodyWithCtrlStillSnaps", 4000, 4700, {false, true, false}, 2500, 6530},
                      DragCase{"BodyWithAltAndShiftIsFree", 4000, 4700, {true, false, true}, 2730, 6760},
                      DragCase{"StartEdgeSnapsAlone", 2030, 2730, {}, 2500, 6060},
                      DragCase{"StartEdgeWithAltIsFree", 2030, 2730, {false, false, true}, 2730, 6060},
                      DragCase{"EndEdgeSnapsAlone", 6060, 5360, {}, 2030, 5500},
                      DragCase{"EndEdgeWithShiftSnapsToTheBar", 6060, 7800, {true, false, false}, 2030, 8000},
                      DragCase{"EndEdgeStopsAfterTheStart", 6060, 0, {false, false, true}, 2030, 2031},
                      DragCase{"BodyStopsAtTheShowsStart", 4000, 0, {false, false, true}, 0, 4030}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

struct RulerCase {
  const char* name;
  double x;  // window pixels
  uint32_t jumpedTo;
};
void PrintTo(const RulerCase& c, std::ostream* os) { *os << c.name; }

class TimelineRuler : public TweakSessionTest, public ::testing::WithParamInterface<RulerCase> {};

// A press converts from window pixels through the panel's left and clamps to the show. kLeft + 500
// is 500 pixels, 5000 ms, and presses left or right of the panel give 0 and 16000.
TEST_P(TimelineRuler, APressJumpsToTheTimeUnderThePointer) {
  const RulerCase& c = GetParam();
  Input().RulerPressed(c.x, {});
  ASSERT_FALSE(jumps.empty());
  EXPECT_EQ(jumps.back(), c.jumpedTo);
}

INSTANTIATE_TEST_SUITE_P(Edges, TimelineRuler,
                         ::testing::Values(RulerCase{"ThePanelsLeftEdgeIsTheStart", kLeft, 0},
                                           RulerCase{"InsideThePanel", kLeft + 500, 5000},
                                           RulerCase{"ThePanelsRightEdgeIsTheEnd", kLeft + kWidth, kLength},
                                           RulerCase{"LeftOfThePanelStaysAtTheStart", kLeft - 10, 0},
                                           RulerCase{"RightOfThePanelStaysAtTheEnd", kLeft + kWidth + 50,
                                                     kLength}),
                         [](const ::testing::TestParamInfo<RulerCase>& info) { return info.param.name; });

// With Shift, the press starts a loop drawn to the release. Pressing at 6000 and releasing at 2000
// still gives a loop from 2000 to 6000.
TEST_F(TweakSessionTest, ShiftOnTheRulerDrawsTheLoopBetweenPressAndRelease) {
  Input().RulerPressed(X(6000), {true, false, false});
  Input().RulerHeld(X(3000));
  EXPECT_TRUE(jumps.empty()) << "drawing a loop does not scrub";
  Input().RulerReleased(X(2000));
  EXPECT_EQ(form1.View.LoopStart, 2000u);
  EXPECT_EQ(form1.View.LoopEnd, 6000u);
}

// Neither click changes the window, leaves unsaved work or adds an undo step. Only the
// double-click opens the entry for editing.
TEST_F(TweakSessionTest, AClickOrADoubleClickWithoutMovementChangesNothing) {
  Drag(4000, 4000);
  EXPECT_EQ(WindowOf(0), std::make_pair(2030u, 6060u));
  Input().LanesPressed(X(4000), LaneY(0), true);  // the second click of a double-click
  Input().PointerHeld(X(4000), {});
  Input().PointerReleased();
  EXPECT_EQ(WindowOf(0), std::make_pair(2030u, 6060u));
  EXPECT_EQ(form1.View.EditedEntry, 0) << "the double-click opened the entry";
  EXPECT_FALSE(session->TimelineState().Unsaved);
  EXPECT_EQ(session->Form().History().UndoDepth(), 0u);
}

TEST_F(TweakSessionTest, ADragThatEndsWhereItBeganChangesNothing) {
  // The pointer goes out 900 ms and back, so the release sees no travel and the entry is not even
  // snapped. Its off-grid 2030–6060 stays.
  for (TimelineModifiers modifiers : {TimelineModifiers{}, TimelineModifiers{true, false, false}}) {
    Input().LanesPressed(X(4000), LaneY(0), false);
    Input().PointerHeld(X(4900), modifiers);
    Input().PointerHeld(X(4000), modifiers);
    Input().PointerReleased();
    EXPECT_EQ(WindowOf(0), std::make_pair(2030u, 6060u));
  }
  EXPECT_FALSE(session->TimelineState().Unsaved);
}

TEST_F(TweakSessionTest, AMovedEntryKeepsItsLengthExactly) {
  for (double to : {4001.0, 4260.0, 4740.0, 7333.0, 1000.0})
    for (TimelineModifiers modifiers : {TimelineModifiers{}, TimelineModifiers{true, false, false},
                                        TimelineModifiers{false, false, true}}) {
      // The entry is reset directly, not by undo, and laid out again, so every move starts from
      // 2030–6060. Moving back 3000 would put the start below 0, and the length must hold there
      // too.
      form1.Show.SceneSeq[0] = SeqEntry(0, 2030, 6060);
      Picture();
      Drag(4000, to, modifiers);
      const auto [movedStart, movedEnd] = WindowOf(0);
      EXPECT_NE(movedStart, 2030u) << "moved by " << to - 4000;
      EXPECT_EQ(movedEnd - movedStart, 4030u) << "moved by " << to - 4000;
    }
}

// Undo leaves the first drag available to redo, but the second drag clears it. So the following
// Redo leaves entry 0 as it is, and one Undo then takes back only the second drag.
TEST_F(TweakSessionTest, ANewDragAfterAnUndoLeavesNothingToRedo) {
  Drag(4000, 4700);
  const auto first = WindowOf(0);
  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(WindowOf(0), std::make_pair(2030u, 6060u));
  Drag(10000, 11000);
  const auto second = WindowOf(1);
  EXPECT_NE(second, std::make_pair(9010u, 12000u));
  session->KeyDown(TweakKey::Redo);
  EXPECT_EQ(WindowOf(0), std::make_pair(2030u, 6060u)) << "the undone drag came back: " << first.first;
  EXPECT_EQ(WindowOf(1), second);
  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(WindowOf(1), std::make_pair(9010u, 12000u));
}

// Hide only hides the window; Form1 is not shut down.
TEST_F(TweakSessionTest, EscapeHidesTheWindowAndShowWindowBringsItBack) {
  session->KeyDown(TweakKey::Hide);
  EXPECT_FALSE(session->Form().Visible);
  session->ShowWindow();
  EXPECT_TRUE(session->Form().Visible);
  EXPECT_FALSE(form1.ShutdownDone);
}

// TimelineKeyDown reports whether the timeline took the key. It takes none until Clicked(true)
// gives the timeline the keyboard.
TEST_F(TweakSessionTest, TheTimelinesKeysNeedTheTimelineToHaveTheKeyboard) {
  EXPECT_FALSE(session->TimelineKeyDown(TimelineKey::Space, {}));
  EXPECT_FALSE(form1.View.Paused);
  Input().Clicked(true);
  EXPECT_TRUE(session->TimelineKeyDown(TimelineKey::Space, {}));
  EXPECT_TRUE(form1.View.Paused);
  EXPECT_FALSE(session->TimelineKeyDown(TimelineKey::S, {})) << "S alone is not the timeline's";
}

// ---- Entries added, duplicated and deleted from the timeline ----

TEST_F(TweakSessionTest, AnEntryAddedAtThePlayHeadIsSnappedAndOneUndoStep) {
  // At 3100 ms the new entry starts on the beat at 3000 and lasts a bar, 2000 ms, so it ends at
  // 5000. It is appended as entry 2 with the chosen preset and becomes the edited entry, and the
  // add is one undo step. Undoing it also restores the count, the edited entry and the saved
  // state.
  session->Form().UserChoosePreset(1);
  form1.Clock.runningTime = 3100;
  const std::size_t steps = session->Form().History().UndoDepth();
  session->AddEntryHere();  // to the beat; a bar long
  ASSERT_EQ(form1.Show.SceneSeq.size(), 3u);
  EXPECT_EQ(form1.Show.SceneSeq[2].PresetIndex, 1);
  EXPECT_EQ(WindowOf(2), std::make_pair(3000u, 5000u));
  EXPECT_EQ(form1.Show.SeqEntryCount, 3);
  EXPECT_EQ(form1.View.EditedEntry, 2);
  EXPECT_EQ(session->Form().History().UndoDepth(), steps + 1);
  EXPECT_TRUE(session->Timeline()->Unsaved());

  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(form1.Show.SceneSeq.size(), 2u);
  EXPECT_EQ(form1.Show.SeqEntryCount, 2);
  EXPECT_EQ(form1.View.EditedEntry, -1);
  EXPECT_FALSE(session->Timeline()->Unsaved());
  session->KeyDown(TweakKey::Redo);
  ASSERT_EQ(form1.Show.SceneSeq.size(), 3u);
  EXPECT_EQ(WindowOf(2), std::make_pair(3000u, 5000u));
  EXPECT_EQ(form1.Show.SeqEntryCount, 3);
}

TEST_F(TweakSessionTest, DuplicateAndDeleteWorkOnTheEditedEntryAndTheSelectionFollows) {
  // The copy goes right after its original, both in the list and in time: it starts at 6060, where
  // entry 0 ends, and is just as long, 4030. Deleting it leaves the edited index at 1, which is
  // now the old second entry. Each change is one undo step, and no message is shown.
  session->Timeline()->OpenEntry(0);
  session->DuplicateEntry();
  ASSERT_EQ(form1.Show.SceneSeq.size(), 3u);
  EXPECT_EQ(WindowOf(1), std::make_pair(6060u, 10090u));  // right after it, as long
  EXPECT_EQ(WindowOf(2), std::make_pair(9010u, 12000u));  // the old second moved down
  EXPECT_EQ(form1.View.EditedEntry, 1);

  session->DeleteEntry();  // the copy
  ASSERT_EQ(form1.Show.SceneSeq.size(), 2u);
  EXPECT_EQ(WindowOf(1), std::make_pair(9010u, 12000u));
  EXPECT_EQ(form1.View.EditedEntry, 1);
  EXPECT_EQ(form1.Show.SeqEntryCount, 2);

  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(form1.Show.SceneSeq.size(), 3u);
  session->KeyDown(TweakKey::Undo);
  EXPECT_EQ(form1.Show.SceneSeq.size(), 2u);
  EXPECT_EQ(WindowOf(1), std::make_pair(9010u, 12000u));
  EXPECT_TRUE(tweakHost.messages.empty());
}

TEST_F(TweakSessionTest, TheShowsOnlyEntryIsNotDeletedAndNothingIsRecorded) {
  // Once entry 1 is deleted, entry 0 is the show's last. Deleting it is refused with one message
  // and no undo step, and duplicating with no edited entry is refused with a second message.
  session->Timeline()->OpenEntry(1);
  session->DeleteEntry();
  session->Timeline()->OpenEntry(0);
  const std::size_t steps = session->Form().History().UndoDepth();
  session->DeleteEntry();
  EXPECT_EQ(form1.Show.SceneSeq.size(), 1u);
  EXPECT_EQ(session->Form().History().UndoDepth(), steps);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  form1.View.EditedEntry = -1;
  session->DuplicateEntry();  // nothing selected
  EXPECT_EQ(form1.Show.SceneSeq.size(), 1u);
  EXPECT_EQ(tweakHost.messages.size(), 2u);
}

TEST_F(TweakSessionTest, TheEntryKeysNeedTheTimelineToHaveTheKeyboard) {
  // Insert adds an entry at the running time, Ctrl+D duplicates the edited entry and Delete
  // removes it, each only once the timeline has the keyboard.
  form1.Clock.runningTime = 1000;
  EXPECT_FALSE(session->TimelineKeyDown(TimelineKey::Insert, {}));
  Input().Clicked(true);
  EXPECT_TRUE(session->TimelineKeyDown(TimelineKey::Insert, {}));
  EXPECT_EQ(form1.Show.SceneSeq.size(), 3u);
  EXPECT_FALSE(session->TimelineKeyDown(TimelineKey::D, {})) << "D alone is not the timeline's";
  EXPECT_TRUE(session->TimelineKeyDown(TimelineKey::D, {false, true, false}));
  EXPECT_EQ(form1.Show.SceneSeq.size(), 4u);
  EXPECT_TRUE(session->TimelineKeyDown(TimelineKey::Delete, {}));
  EXPECT_EQ(form1.Show.SceneSeq.size(), 3u);
}

struct TypedFieldCase {
  TimelineEditor::EntryField field;
  std::string typed;
  // after is entry 0 once the typed text has been applied; only its window and preset are
  // compared.
  TScene1SeqEntry after;  // entry 0 after the typing: unchanged when refused
  bool refused;
};

TEST_F(TweakSessionTest, TheEditedEntrysNumbersAreTypedAsOneUndoStepEach) {
  // An empty answer means the text was accepted. The cases accept a comma as the decimal sign and
  // ignore spaces around a preset number. They refuse letters, a start equal to the end, 100.5 for
  // the end and 256 for the preset.
  const TypedFieldCase cases[] = {
      {TimelineEditor::EntryField::Start, "2500", SeqEntry(0, 2500, 6060), false},
      {TimelineEditor::EntryField::End, "7000,0", SeqEntry(0, 2030, 7000), false},
      {TimelineEditor::EntryField::Preset, " 1 ", SeqEntry(1, 2030, 6060), false},
      {TimelineEditor::EntryField::Start, "abc", SeqEntry(0, 2030, 6060), true},
      {TimelineEditor::EntryField::Start, "6060", SeqEntry(0, 2030, 6060), true},  // not before the end
      {TimelineEditor::EntryField::End, "100.5", SeqEntry(0, 2030, 6060), true},
      {TimelineEditor::EntryField::Preset, "256", SeqEntry(0, 2030, 6060), true},
  };
  session->Timeline()->OpenEntry(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t steps = session->Form().History().UndoDepth();
    const std::string answer = session->Timeline()->SetEditedEntryField(c.field, c.typed);
    EXPECT_EQ(answer.empty(), !c.refused) << answer;
    EXPECT_EQ(form1.Show.SceneSeq[0].PresetIndex, c.after.PresetIndex);
    EXPECT_EQ(WindowOf(0), std::make_pair(c.after.WindowStart, c.after.WindowEnd));
    EXPECT_EQ(session->Form().History().UndoDepth(), steps + (c.refused ? 0 : 1));
    // Each accepted edit is undone, so every case starts from 2030–6060 with preset 0.
    if (!c.refused) session->KeyDown(TweakKey::Undo);
    EXPECT_EQ(WindowOf(0), std::make_pair(2030u, 6060u));
  }
}

TEST_F(TweakSessionTest, ATypedTimeInSecondsIsJumpedTo) {
  // Times are typed in seconds, with a comma or a point, so 4,5 is 4500 ms. A refused text gives a
  // message and no jump.
  EXPECT_EQ(session->Timeline()->JumpToTyped("4,5"), "");
  EXPECT_EQ(session->Timeline()->JumpToTyped("7.25"), "");
  EXPECT_NE(session->Timeline()->JumpToTyped("soon"), "");
  EXPECT_EQ(jumps, (std::vector<uint32_t>{4500, 7250}));
}

}  // namespace
}  // namespace rv3::testing

namespace rv3::testing {
namespace {

// The session on the test show in tweak mode, on the recording device, its
// data folder watched from the start.
class TweakSessionOnShowTest : public ::testing::Test {
 protected:
  TweakSessionOnShowTest() {
    // The recording device factory is set before FormCreate, so the form builds its device on it.
    // The watch starts at the same now that the polls below advance.
    host.d3dFactory = [this] { return gfx::recording::CreateDirect3D8(recorder); };
    WriteShow(dir);
    form.FormCreate({"-d"});
    session = std::make_unique<TweakSession>(
        TweakEngineParts{
            form.Show,
            form.Clock,
            form.View,
            form.Random,
            EngineCommands(form),
            {form.Show, form.Device, form.Screen, form, form.Controls.SceneSeqBox, form.TerminateRequested},
            {}},
        tweakHost, DataFolderWatch("data", now, 250));
  }
  // Each look advances the clock 300 ms, more than the 250 given to the watch, and polls.
  void NextLook() { session->Poll(now += 300); }

  TempDir dir{true};
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  FakeHost host;
  TForm1 form{host};
  FakeTweakHost tweakHost;
  uint32_t now = 5000;
  std::unique_ptr<TweakSession> session;
};

// Entry 1's end is dragged to 800 and saved with Ctrl+S once the timeline has the keyboard, and
// the save shows in the status and the log. The polls that follow do not read the saved file back,
// so the edit stands. A later write to the file from outside is read again, and its length of 2000
// reaches the show.
TEST_F(TweakSessionOnShowTest, TheTimelinesOwnSaveIsNotReadBackAnEditOnDiskIs) {
  ASSERT_TRUE(session->Live());
  TimelineEditor& timeline = *session->Timeline();
  timeline.BeginDrag({1, EntryPart::End}, 1000);
  timeline.DragTo(800, {}, SnapMode::Free);
  timeline.EndDrag();
  session->TimelineControl()->Clicked(true);
  ASSERT_TRUE(session->TimelineKeyDown(TimelineKey::S, {false, true, false}));
  EXPECT_EQ(*session->TimelineState().Status, "data/sceneseq0.txt saved");
  form.LogFile.flush();
  EXPECT_NE(dir.Read("debug.txt").find("saved: data/sceneseq0.txt\r\n"), std::string::npos);
  NextLook();
  NextLook();
  EXPECT_EQ(session->Form().ReloadNote, "");
  EXPECT_EQ(form.Show.SceneSeq[1].WindowEnd, 800u);

  dir.Write("data/sceneseq0.txt",
            SequenceFile("test show", 2000, "8", "data/music.ogg", {{0, 0, 2000}, {1, 500, 2000}}));
  NextLook();
  NextLook();
  EXPECT_EQ(session->Form().ReloadNote, "read again: data/sceneseq0.txt");
  EXPECT_EQ(form.Show.DemoLength, 2000u);
}

TEST_F(TweakSessionOnShowTest, AddedAndDeletedEntriesAreSavedAndTheOtherBlocksKeptByteForByte) {
  ASSERT_TRUE(session->Live());
  const std::string original = dir.Read("data/sceneseq0.txt");
  form.Clock.runningTime = 100;
  session->AddEntryHere(SnapMode::Free);
  session->Timeline()->Save();
  const std::string added = dir.Read("data/sceneseq0.txt");
  // rfind at position 0 checks that the saved file begins with the original bytes.
  EXPECT_EQ(added.rfind(original, 0), 0u) << "the new block follows the untouched file";
  EXPECT_GT(added.size(), original.size());
  EXPECT_FALSE(session->Timeline()->Unsaved());

  session->DeleteEntry();  // the added one, still the edited entry
  session->Timeline()->Save();
  // Deleting the added entry and saving gives the original file again, byte for byte.
  EXPECT_EQ(dir.Read("data/sceneseq0.txt"), original);
  EXPECT_TRUE(tweakHost.messages.empty());
}

TEST_F(TweakSessionOnShowTest, AReloadErrorStaysInTheTimelinesToolbarUntilItsFileIsMended) {
  ASSERT_TRUE(session->Live());
  // Each look polls twice before reading the toolbar's reload error.
  auto shown = [this] {
    NextLook();
    NextLook();
    return session->TimelineState().ReloadError;
  };
  EXPECT_EQ(shown(), "");

  dir.Write("data/scene1.txt", PresetWith(3, "three"));
  const std::string broken = shown();
  // The error names the file and line and quotes the text it could not read.
  EXPECT_NE(broken.find("data/scene1.txt, line"), std::string::npos) << broken;
  EXPECT_NE(broken.find("'three'"), std::string::npos) << broken;
  EXPECT_EQ(shown(), broken) << "still there while the file is broken";

  // A second broken file: one message, and how many more there are.
  dir.Write("data/scene0.txt", PresetWith(2, "two"));
  const std::string both = shown();
  EXPECT_NE(both.find("data/scene0.txt, line"), std::string::npos) << both;
  EXPECT_NE(both.find("(and 1 more in \"data folder\")"), std::string::npos) << both;

  // Mending the second file brings back the first file's message, and mending both clears it.
  dir.Write("data/scene0.txt", PresetWith(2, "2"));
  EXPECT_EQ(shown(), broken);
  dir.Write("data/scene1.txt", PresetWith(3, "3"));
  EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace rv3::testing
