// Preset list, "reset", "save", "load", "search" and the running-time jump, on
// real files in a temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/preset_file.h"
#include "support/show_fixture.h"
#include "support/system_errors.h"
#include "support/tweak_files_fixture.h"

namespace rv3::testing {
namespace {

// Choosing preset 1 copies its values over the working preset (parameter 5 becomes 0.5, parameter
// 3 becomes 2), puts its name in the file box and rewrites the tree's node text. The BaseVal box
// still shows the typed "4", because the choice does not rewrite the edit boxes.
TEST_F(FilesTest, ChoosingAPresetReplacesTheWorkingPresetAndRefreshesTheTree) {
  Select(5);
  form2.UserEditText(form2.BaseVal, "4");
  form2.UserChoosePreset(1);
  EXPECT_EQ(Param(5).BaseVal, 0.5f);
  EXPECT_EQ(Param(3).BaseVal, 2.0f);
  EXPECT_EQ(form2.ScenePresetFile.Text, "scene1.txt");
  EXPECT_EQ(NodeText(5), "005 sing size[0,5000]");
  EXPECT_EQ(form2.BaseVal.Text, "4");  // the boxes keep what they show

  // Button5 copies the chosen preset back over the working preset, so the 3 typed here is replaced
  // by that preset's 0.5.
  form2.UserEditText(form2.BaseVal, "3");
  form2.UserClick(form2.Button5);
  EXPECT_EQ(Param(5).BaseVal, 0.5f);
  EXPECT_EQ(NodeText(5), "005 sing size[0,5000]");
}

// With ItemIndex -1 no preset is chosen, so the reset has nothing to copy and the base value 5
// stays.
TEST_F(FilesTest, ResetWithoutAChosenPresetDoesNothing) {
  form2.PresetList.ItemIndex = -1;
  Param(3).BaseVal = 5;
  form2.UserClick(form2.Button5);
  EXPECT_EQ(Param(3).BaseVal, 5.0f);
}

// Refresh is on by default here, so the toggle turns it off. The file must then hold exactly what
// FormatScenePreset writes for the working preset, and only one message is shown.
TEST_F(FilesTest, SaveWithoutRefreshWritesTheFileAndSaysSo) {
  form2.UserToggleCheck(form2.Scene1PresetRefresh);
  form2.UserEditText(form2.ScenePresetFile, "mine.txt");
  Param(5).BaseVal = 2.5f;
  form2.UserClick(form2.save);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], DataFolder() + "mine.txt saved!");
  EXPECT_EQ(dir.Read("data/mine.txt"), FormatScenePreset(form1.Show.ScenePreset));
  // The save writes through a ".saving" file first, and that file must be gone once the save has
  // succeeded.
  EXPECT_FALSE(std::filesystem::exists(DataFolder() + "mine.txt.saving"));
}

TEST_F(FilesTest, SaveWithRefreshReloadsThePresetsAndKeepsTheChoiceAndTheEdits) {
  form2.UserChoosePreset(2);
  Param(5).BaseVal = 4.25f;
  form2.UserEditText(form2.ScenePresetFile, "scene3.txt");
  form2.UserClick(form2.save);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], DataFolder() + "scene3.txt saved and preset list refreshed!");
  EXPECT_EQ(form1.Show.PresetCount, 4);
  EXPECT_EQ(form2.PresetList.Items.size(), 4u);
  EXPECT_EQ(form2.PresetList.ItemIndex, 2);
  EXPECT_EQ(form1.Show.ScenePresets[3][5].BaseVal, 4.25f);
  EXPECT_EQ(Param(5).BaseVal, 4.25f);
}

// The path now points at an empty folder, so the refresh finds no presets. First comes the loading
// error, then the save message for the default name scene0.txt. The list is emptied with index -1
// and a count of 0, while the working values stay.
TEST_F(FilesTest, SaveRefreshWithoutPresetsEmptiesTheListAndSaysSo) {
  form2.UserEditText(form2.ScenePresetPath, dir.path().string() + "/elsewhere/");
  std::filesystem::create_directories(dir.path() / "elsewhere");
  // Removes scene0.txt to scene2.txt from the old data folder as well.
  for (int n = 0; n < 3; ++n) std::filesystem::remove(DataFolder() + "scene" + std::to_string(n) + ".txt");
  auto working = form1.Show.ScenePreset;
  form2.UserClick(form2.save);
  ASSERT_EQ(tweakHost.messages.size(), 2u);
  EXPECT_EQ(tweakHost.messages[0], "Loading Error: no scene1 presets found! Using default settings");
  EXPECT_EQ(tweakHost.messages[1],
            dir.path().string() + "/elsewhere/scene0.txt saved and preset list refreshed!");
  EXPECT_TRUE(form2.PresetList.Items.empty());
  EXPECT_EQ(form2.PresetList.ItemIndex, -1);
  EXPECT_EQ(form1.Show.PresetCount, 0);
  EXPECT_EQ(form1.Show.ScenePreset[5].BaseVal, working[5].BaseVal);
}

// scene1.txt now has a value line that is not a number, so the refresh after the save fails on it.
// The one message quotes the bad text. The three loaded presets, the list and the choice of 1 are
// all kept, and the program is not shut down.
TEST_F(FilesTest, SaveRefreshThatMeetsABadPresetFileKeepsTheLoadedSet) {
  dir.Write("data/scene1.txt", "// header\nsing a\nnot a number\n");
  form2.UserChoosePreset(1);
  form2.UserEditText(form2.ScenePresetFile, "scene0.txt");
  form2.UserClick(form2.save);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_NE(tweakHost.messages[0].find("not a number"), std::string::npos);
  EXPECT_EQ(form1.Show.PresetCount, 3);
  EXPECT_EQ(form1.Show.ScenePresets.size(), 3u);
  EXPECT_EQ(form2.PresetList.Items.size(), 3u);
  EXPECT_EQ(form2.PresetList.ItemIndex, 1);
  EXPECT_FALSE(form1.ShutdownDone);
}

// A folder already holds the temporary name, so the save stops before scene0.txt is touched. The
// message carries the code kOpenedAFolderAsAFile, and the old contents stay byte for byte.
TEST_F(FilesTest, AFailedSaveReportsTheCodeAndLeavesTheOldFileWhole) {
  form2.UserToggleCheck(form2.Scene1PresetRefresh);
  const std::string old = dir.Read("data/scene0.txt");
  // The temporary file cannot be made: its name is taken by a folder.
  std::filesystem::create_directories(DataFolder() + "scene0.txt.saving");
  Param(5).BaseVal = 3;
  form2.UserClick(form2.save);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], "Save Error: " + std::to_string(kOpenedAFolderAsAFile));
  EXPECT_EQ(dir.Read("data/scene0.txt"), old);

  tweakHost.messages.clear();
  // A path to a folder that does not exist makes the save fail with the system code 2, reported in
  // the same form.
  form2.UserEditText(form2.ScenePresetPath, dir.path().string() + "/missing/");
  form2.UserClick(form2.save);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], "Save Error: 2");  // ENOENT
}

// The value is typed with a point, but the file must hold it in the comma form that
// FormatScenePreset writes ("0,0002").
TEST_F(FilesTest, AnOscillatorValueTypedWithADecimalPointIsSavedAsTyped) {
  Select(5);
  form2.UserChooseFormula(1);
  form2.UserEditText(form2.Osc1, "0.0002");
  form2.UserToggleCheck(form2.Scene1PresetRefresh);
  form2.UserEditText(form2.ScenePresetFile, "typed.txt");
  form2.UserClick(form2.save);
  const std::string saved = dir.Read("data/typed.txt");
  EXPECT_EQ(saved, FormatScenePreset(form1.Show.ScenePreset));
  EXPECT_NE(saved.find("0,0002"), std::string::npos);
  EXPECT_EQ(saved.find("0.0002"), std::string::npos);  // the files keep their decimal commas
}

// Each parameter gets its own label, a formula i % 7, Osc1 = 0.001 * i and Osc2 = 2, so every
// field can be checked after the round trip.
TEST_F(FilesTest, SaveAndLoadRoundTripKeepsLabelsAndFormulas) {
  for (int i = 0; i < kParamCount; ++i) {
    Param(i).Label += " edited " + std::to_string(i);
    Param(i).OscForm = static_cast<uint8_t>(i % 7);
    Param(i).Osc1 = 0.001f * i;
    Param(i).Osc2 = 2;
  }
  Param(20).OscForm = 9;  // outside the formulas: kept as it is
  auto saved = form1.Show.ScenePreset;
  form2.UserToggleCheck(form2.Scene1PresetRefresh);
  form2.UserEditText(form2.ScenePresetFile, "round.txt");
  form2.UserClick(form2.save);
  // Choosing preset 2 overwrites the working preset before the load. Values that match afterwards
  // must therefore come from round.txt, not be left over.
  form2.UserChoosePreset(2);
  form2.UserEditText(form2.ScenePresetFile, "round.txt");
  tweakHost.messages.clear();
  form2.UserClick(form2.open);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], DataFolder() + "round.txt loaded!");
  for (int i = 0; i < kParamCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Param(i).Label, saved[i].Label);
    EXPECT_EQ(Param(i).OscForm, saved[i].OscForm);
    // Osc1 comes back rounded to four decimals (the tree also shows "[1,0000]"). For example,
    // 0.001 * 7 = 0.007 survives unchanged, so the comparison rounds the saved value the same way.
    EXPECT_FLOAT_EQ(Param(i).Osc1, std::round(saved[i].Osc1 * 10000) / 10000);
    EXPECT_EQ(Param(i).BaseVal, saved[i].BaseVal);
  }
  // The tree shows the loaded labels and values at once.
  EXPECT_EQ(NodeText(5), "005 sing size edited 5[1,0000]");
}

// A missing file gives one message, with its leading space, and leaves the working preset as it
// was.
TEST_F(FilesTest, LoadReportsAMissingFileAndStopsAtALineThatIsNotANumber) {
  form2.UserEditText(form2.ScenePresetFile, "none.txt");
  auto before = form1.Show.ScenePreset;
  form2.UserClick(form2.open);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], " Load Error: File not found");
  EXPECT_EQ(Param(0).BaseVal, before[0].BaseVal);

  tweakHost.messages.clear();
  // CRLF lines. The first block (a label line, four numbers, then "~") loads fully. The second
  // block stops at "x", which the message quotes, so parameters after it keep their old labels.
  dir.Write("data/short.txt",
            "// only two blocks\r\nbyte first\r\n77\r\n0\r\n0\r\n0\r\n~\r\nsing second\r\n0,25\r\nx\r\n");
  form2.UserEditText(form2.ScenePresetFile, "short.txt");
  form2.UserClick(form2.open);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_NE(tweakHost.messages[0].find("'x'"), std::string::npos);
  EXPECT_EQ(Param(0).Label, "byte first");  // read before the error
  EXPECT_EQ(Param(0).BaseVal, 77.0f);
  EXPECT_EQ(Param(5).Label, before[5].Label);
  EXPECT_FALSE(form1.ShutdownDone);
}

// Loading scene2.txt records one undo step. Z with the flag set restores the whole earlier preset,
// and Y brings the loaded one back.
TEST_F(FilesTest, ALoadIsOneUndoStep) {
  auto before = form1.Show.ScenePreset;
  form2.UserEditText(form2.ScenePresetFile, "scene2.txt");
  form2.UserClick(form2.open);
  EXPECT_EQ(Param(3).BaseVal, 3.0f);
  EXPECT_EQ(form2.History().UndoDepth(), 1u);
  form2.UserKeyDown(kKeyZ, true);
  EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, before));
  form2.UserKeyDown(kKeyY, true);
  EXPECT_EQ(Param(3).BaseVal, 3.0f);
}

// The path box is joined to the file name as it stands, so "<dir>/x" plus "a.txt" writes
// "<dir>/xa.txt".
TEST_F(FilesTest, APathWithoutTrailingSeparatorRunsIntoTheFileName) {
  form2.UserToggleCheck(form2.Scene1PresetRefresh);
  form2.UserEditText(form2.ScenePresetPath, dir.path().string() + "/x");
  form2.UserEditText(form2.ScenePresetFile, "a.txt");
  form2.UserClick(form2.save);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "xa.txt"));
}

// The picked name is split at its last '/', and the path keeps the separator.
TEST_F(FilesTest, SearchSplitsThePickedNameAtItsLastSeparator) {
  tweakHost.dialogAnswer = "/home/author/presets/v2/night.txt";
  form2.UserClick(form2.Button4);
  EXPECT_EQ(tweakHost.dialogTitles, std::vector<std::string>{"open/save path and file"});
  EXPECT_EQ(form2.ScenePresetPath.Text, "/home/author/presets/v2/");
  EXPECT_EQ(form2.ScenePresetFile.Text, "night.txt");
  // An empty dialog answer stands for a cancel, which leaves both boxes as they were.
  tweakHost.dialogAnswer.reset();  // cancelled
  form2.UserClick(form2.Button4);
  EXPECT_EQ(form2.ScenePresetFile.Text, "night.txt");
}

// Running time is ticks minus startTime. With ticks at 50000, jumping to 30000 must put startTime
// at 20000. The caption changes as the scale moves, before any click.
TEST_F(FilesTest, TheTimeScaleMovesTheRunningTime) {
  host.ticks = 50000;
  form1.Clock.startTime = 40000;
  form1.Clock.runningTime = 10000;
  form2.UserSetPosition(form2.TimeScale, 30000);
  EXPECT_EQ(form2.TimeReset.Caption, "reset: 30000ms");
  form2.UserClick(form2.TimeReset);
  EXPECT_EQ(host.GetTickCount() - form1.Clock.startTime, 30000u);
  form2.UserSetPosition(form2.TimeScale, 2000);  // backwards works too
  // The earlier running time does not matter: the jump sets startTime from the scale position
  // alone, so 50000 - 2000 gives 48000.
  form1.Clock.runningTime = 30000;
  form2.UserClick(form2.TimeReset);
  EXPECT_EQ(host.GetTickCount() - form1.Clock.startTime, 2000u);
  // The scale is held to the show length, which shows as 60000 in the caption.
  form2.UserSetPosition(form2.TimeScale, 90000);  // kept within DemoLength
  EXPECT_EQ(form2.TimeReset.Caption, "reset: 60000ms");
}

// The tweak window beside a show of 1000 ms started in tweak mode: the
// engine's main loop draws the frames and sets the running time from the
// tick counter.
class JumpTest : public ShowTest {
 protected:
  // The engine form is created and started before the tweak window is created from its parts.
  JumpTest() {
    form.FormCreate({"-d"});  // a window, no music, looping
    Start();
    form2.FormCreate();
  }
  // One frame drawn `ms` after the last, then the window's idle turn.
  void FrameAfter(uint32_t ms) {
    // The fake tick counter is advanced first, so the engine's loop sees `ms` elapsed. The window
    // then gets the same tick count for its idle turn.
    host.ticks += ms;
    EXPECT_FALSE(form.MainLoopIdle());
    form2.Idle(host.ticks);
  }
  // tweakHost is declared before form2, so it is already constructed when form2's initialiser
  // receives it.
  FakeTweakHost tweakHost;
  TForm2 form2{form.Show, form.Clock, form.View, form.Random, EngineCommands(form), tweakHost};
};

// Traced: a frame at 700. The jump to 300 then 16 ms gives 316, and the jump to 900 then 20 ms
// gives 920. The TimeNow caption always shows the last frame's time.
TEST_F(JumpTest, TheNextFrameRunsFromTheJumpTargetAndItsTimeStandsBesideIt) {
  host.ticks = form.Clock.startTime;
  FrameAfter(700);
  EXPECT_EQ(form2.TimeNow.Caption, "now: 700ms");
  // Back to 300 ms: the next frame, 16 ms later, is at 316 ms.
  form2.UserSetPosition(form2.TimeScale, 300);
  form2.UserClick(form2.TimeReset);
  // The jump sets the clock, and this frame's 16 ms are counted from the jump target.
  FrameAfter(16);
  EXPECT_EQ(form.Clock.runningTime, 316u);
  EXPECT_EQ(form2.TimeNow.Caption, "now: 316ms");
  // And forward to 900 ms.
  form2.UserSetPosition(form2.TimeScale, 900);
  form2.UserClick(form2.TimeReset);
  FrameAfter(20);
  EXPECT_EQ(form2.TimeNow.Caption, "now: 920ms");
}

// In the whole-show view the music jumps with the running time; as
// specified, without that view, it is not moved.
TEST_F(JumpTest, TheMusicFollowsTheJumpInTheWholeShowViewOnly) {
  // Without the whole-show view the jump to 300 makes no sound calls. After the view is switched
  // and ViewChanged is called, the jump to 600 makes exactly one position call.
  host.ticks = form.Clock.startTime;
  FrameAfter(100);
  // Calls made by the frame are cleared, so only the jump's own calls are checked.
  host.sound.calls.clear();
  form2.UserSetPosition(form2.TimeScale, 300);
  form2.UserClick(form2.TimeReset);
  EXPECT_TRUE(host.sound.calls.empty());
  form.View.WholeShow = true;
  // The tweak window's engine commands are told of the view change before the next jump.
  form2.Commands.ViewChanged();
  host.sound.calls.clear();
  form2.UserSetPosition(form2.TimeScale, 600);
  form2.UserClick(form2.TimeReset);
  EXPECT_EQ(host.sound.calls, std::vector<std::string>{"BASS_ChannelSetPosition 600"});
}

}  // namespace
}  // namespace rv3::testing
