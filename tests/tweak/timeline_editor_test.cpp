// The timeline's actions on a tweak-mode show: a drag is one undo step among
// the preset edits, jumps go the way of the running-time scroll bar and tell
// the engine, pause and loop tell it too, an entry opens its preset, and a
// save writes the sequence file and tells the live reload.
#include "tweak/timeline_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scene/sequence_file.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

class TimelineEditorTest : public TweakTest {
 protected:
  TimelineEditorTest() {
    form1.Show.SceneSeq = {SeqEntry(0, 0, 15000), SeqEntry(2, 3750, 11250), SeqEntry(7, 11250, 15000)};
    form1.Show.SeqEntryCount = 3;
    Create();
    form2.Commands.TimeJumped = [this](uint32_t t) { jumps.push_back(t); };
    form2.Commands.ViewChanged = [this] { ++viewChanges; };
    form2.Commands.FileSaved = [this](const std::string& f) { saved.push_back(f); };
    editor.emplace(form2, form1.View, "data/sceneseq0.txt");  // once the show holds its sequence
  }
  void Drag(int entry, EntryPart part, double from, double to, SnapMode mode = SnapMode::Free) {
    editor->BeginDrag({entry, part}, from);
    editor->DragTo((from + to) / 2, {}, mode);
    editor->DragTo(to, {}, mode);
    editor->EndDrag();
  }
  std::pair<uint32_t, uint32_t> WindowOf(int entry) const {
    return {form1.Show.SceneSeq[entry].WindowStart, form1.Show.SceneSeq[entry].WindowEnd};
  }

  std::optional<TimelineEditor> editor;
  std::vector<uint32_t> jumps;
  int viewChanges = 0;
  std::vector<std::string> saved;
};

TEST_F(TimelineEditorTest, ADragIsOneStepOfTheUndoHistoryWithThePresetEdits) {
  using Window = std::pair<uint32_t, uint32_t>;
  Select(5);
  form2.UserEditText(form2.BaseVal, "2,5");
  const TScene1ParamIArray edited = form1.Show.ScenePreset;
  Drag(1, EntryPart::Body, 5000, 6000);
  EXPECT_EQ(WindowOf(1), Window(4750, 12250));
  Drag(1, EntryPart::End, 12250, 14000);
  EXPECT_EQ(WindowOf(1), Window(4750, 14000));
  EXPECT_EQ(form2.History().UndoDepth(), 3u);
  EXPECT_TRUE(editor->Unsaved());

  form2.UserKeyDown(kKeyZ, true);
  EXPECT_EQ(WindowOf(1), Window(4750, 12250));
  form2.UserKeyDown(kKeyZ, true);
  EXPECT_EQ(WindowOf(1), Window(3750, 11250));
  EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, edited));  // the preset edit is the next step back
  EXPECT_FALSE(editor->Unsaved());
  form2.UserKeyDown(kKeyZ, true);
  EXPECT_FALSE(SamePreset(form1.Show.ScenePreset, edited));
  EXPECT_EQ(WindowOf(1), Window(3750, 11250));

  for (int i = 0; i < 3; ++i) form2.UserKeyDown(kKeyY, true);
  EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, edited));
  EXPECT_EQ(WindowOf(1), Window(4750, 14000));
}

TEST_F(TimelineEditorTest, ADragThatEndsWhereItBeganIsNoStep) {
  Drag(0, EntryPart::Start, 0, 0);
  editor->BeginDrag({0, EntryPart::Body}, 100);
  editor->DragTo(900, {}, SnapMode::Free);
  editor->DragTo(100, {}, SnapMode::Free);
  editor->EndDrag();
  EXPECT_EQ(form2.History().UndoDepth(), 0u);
  EXPECT_FALSE(editor->Dragging());
}

TEST_F(TimelineEditorTest, AJumpMovesTheClockAsTheScrollBarDoesAndTheBarFollows) {
  form1.Clock.startTime = 50000;
  form1.Clock.runningTime = 1000;
  editor->JumpTo(30000.4);
  EXPECT_EQ(form2.TimeScale.Position, 30000);
  EXPECT_EQ(form2.TimeReset.Caption, "reset: 30000ms");
  EXPECT_EQ(form1.Clock.startTime, 50000u - 29000u);
  EXPECT_EQ(jumps, std::vector<uint32_t>{30000});

  editor->JumpTo(1e9);  // kept inside the show
  EXPECT_EQ(form2.TimeScale.Position, 60000);
  // The scroll bar's own jump tells the engine too.
  form2.UserSetPosition(form2.TimeScale, 500);
  form2.UserClick(form2.TimeReset);
  EXPECT_EQ(jumps.back(), 500u);
}

TEST_F(TimelineEditorTest, StepsGoFromTheRunningTime) {
  TimelineBeats beats;
  beats.Grid = {120, 100, true};
  form1.Clock.runningTime = 1000;
  editor->Step(StepUnit::Beat, 1, beats);
  EXPECT_EQ(jumps.back(), 1100u);
  editor->Step(StepUnit::Bar, -1, beats);
  EXPECT_EQ(jumps.back(), 100u);
  editor->Step(StepUnit::Frame, 1, beats);
  EXPECT_EQ(jumps.back(), 1017u);
}

TEST_F(TimelineEditorTest, PauseLoopAndTheWholeShowSwitchTellTheEngine) {
  editor->TogglePause();
  EXPECT_TRUE(form1.View.Paused);
  editor->SetWholeShow(true);
  EXPECT_TRUE(form1.View.WholeShow);
  form1.Clock.runningTime = 20000;
  editor->SetLoopEndHere();
  EXPECT_EQ(form1.View.LoopStart, 0u);
  EXPECT_EQ(form1.View.LoopEnd, 20000u);
  form1.Clock.runningTime = 8000;
  editor->SetLoopStartHere();
  EXPECT_EQ(form1.View.LoopStart, 8000u);
  EXPECT_EQ(form1.View.LoopEnd, 20000u);
  editor->ClearLoop();
  EXPECT_FALSE(form1.View.Looping());
  editor->TogglePause();
  EXPECT_FALSE(form1.View.Paused);
  EXPECT_EQ(viewChanges, 6);
}

TEST_F(TimelineEditorTest, OpeningAnEntryMakesItsPresetTheWorkingPreset) {
  Select(5);
  form2.UserEditText(form2.BaseVal, "2,5");
  editor->OpenEntry(1);
  EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, form1.Show.ScenePresets[2]));
  EXPECT_EQ(form2.PresetList.ItemIndex, 2);
  EXPECT_EQ(form2.ScenePresetFile.Text, "scene2.txt");
  EXPECT_EQ(form1.View.EditedEntry, 1);
  EXPECT_EQ(viewChanges, 1);
  // A preset the show does not hold is drawn as preset 0.
  editor->OpenEntry(2);
  EXPECT_EQ(form2.PresetList.ItemIndex, 0);
  EXPECT_EQ(form1.View.EditedEntry, 2);
  form2.UserKeyDown(kKeyZ, true);  // back to preset 2, as a choice in the list
  EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, form1.Show.ScenePresets[2]));
}

TEST_F(TimelineEditorTest, SaveWritesTheSequenceFileAndTellsTheLiveReload) {
  TempDir dir;
  const std::string text =
      "// header\r\nshow\r\n-\r\n60000\r\n-\r\n8\r\n-\r\nm.ogg\r\n-\r\n"
      "0\r\n0\r\n15000\r\n1\r\n0\r\n0\r\n0\r\n0\r\n-- a\r\n"
      "2\r\n3750\r\n11250\r\n1\r\n0\r\n0\r\n0\r\n0\r\n-- b\r\n"
      "7\r\n11250\r\n15000\r\n1\r\n0\r\n0\r\n0\r\n0\r\n-- c\r\n";
  const std::string file = dir.Write("data/sceneseq0.txt", text).string();
  TimelineEditor onDisk{form2, form1.View, file};
  onDisk.BeginDrag({2, EntryPart::Start}, 11250);
  onDisk.DragTo(12000, {}, SnapMode::Free);
  onDisk.EndDrag();
  EXPECT_TRUE(onDisk.Unsaved());
  onDisk.Save();
  EXPECT_FALSE(onDisk.Unsaved());
  EXPECT_EQ(saved, std::vector<std::string>{file});
  std::string expected = text;
  expected.replace(expected.rfind("11250"), 5, "12000");
  EXPECT_EQ(dir.Read("data/sceneseq0.txt"), expected);
  EXPECT_TRUE(tweakHost.messages.empty());

  // A file that lost an entry behind the timeline's back gets it back as a
  // block of its own; what the file kept stays byte for byte.
  const std::string shorter = text.substr(0, text.find("7\r\n11250"));
  dir.Write("data/sceneseq0.txt", shorter);
  onDisk.Save();
  EXPECT_TRUE(tweakHost.messages.empty());
  const std::string mended = dir.Read("data/sceneseq0.txt");
  EXPECT_EQ(mended.rfind(shorter, 0), 0u) << mended;
  EXPECT_NE(mended.find("7\r\n12000\r\n15000\r\n", shorter.size()), std::string::npos) << mended;

  // A file that no longer reads is refused and stays as it was.
  std::string broken = shorter;
  broken.replace(broken.find("60000"), 5, "sixty");
  dir.Write("data/sceneseq0.txt", broken);
  onDisk.Save();
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0].rfind("Save Error: " + file + ", line ", 0), 0u) << tweakHost.messages[0];
  EXPECT_EQ(dir.Read("data/sceneseq0.txt"), broken);
  EXPECT_EQ(saved.size(), 2u);
}

}  // namespace
}  // namespace rv3::testing
