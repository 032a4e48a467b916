// Live reload in tweak mode on real files: the running show takes a changed
// file at the next look, the working preset follows its own file only when
// that loses no edit, a broken file is listed with its message while the show
// keeps its data, and a save from the window is not read back.
#include "tweak/live_reload.h"

#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "scene/preset_file.h"
#include "support/show_files.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

std::string BordersText(const TScene1ParamBorders& borders) {
  std::string s = "// borders\r\n";
  for (const TScene1ParamBorder& b : borders)
    s += b.Label + "\r\n" + std::to_string(int(b.MinVal)) + "\r\n" + std::to_string(int(b.MaxVal)) + "\r\n" +
         b.Category + "\r\n~~~~\r\n";
  return s;
}

std::string SequenceText(uint32_t length, int ratio = 8, int preset = 0) {
  return SequenceFile("show", length, std::to_string(ratio), "data/music.ogg", {{preset, 0, length}});
}

// The fixture's show written into data/ of a temporary working folder, the
// tweak window made on it, and the watch started.
class LiveReloadTest : public TweakTest {
 protected:
  LiveReloadTest() {
    tweakHost.currentFolder = dir.path().string();
    dir.Write("data/sceneparamborders.txt", BordersText(form1.Show.ParamBorders));
    for (int n = 0; n < 3; ++n)
      dir.Write("data/scene" + std::to_string(n) + ".txt", FormatScenePreset(form1.Show.ScenePresets[n]));
    dir.Write("data/music.ogg", "music");
    dir.Write("data/sceneseq0.txt", SequenceText(60000));
    form1.Controls.SceneSeqBox.ItemIndex = 0;
    form1.LogFile.open("debug.txt", std::ios::binary);
    Create();
    reload = std::make_unique<LiveReload>(
        ReloadParts{form1.Show, form1.Device, form1.Screen, form1, form1.Controls.SceneSeqBox,
                    form1.TerminateRequested, &form1.Reactions},
        form2, nullptr, DataFolderWatch("data", now, 250));
    form2.Commands.FileSaved = [this](const std::string& file) { reload->Acknowledge(file); };
  }
  // Writes a preset file whose parameter 5 has `base`.
  void WritePreset(int n, float base) {
    TScene1ParamIArray p = form1.Show.ScenePresets[size_t(n)];
    p[5].BaseVal = base;
    dir.Write("data/scene" + std::to_string(n) + ".txt", FormatScenePreset(p));
  }
  // The next look at the folder, a little later each time.
  void NextLook() { reload->Poll(now += 300); }
  std::string Log() {
    form1.LogFile.flush();
    return dir.Read("debug.txt");
  }

  TempDir dir{true};
  uint32_t now = 5000;
  std::unique_ptr<LiveReload> reload;  // watching from the end of the set-up
};

TEST_F(LiveReloadTest, AnUneditedWorkingPresetFollowsItsFile) {
  Select(5);
  WritePreset(0, 4.25f);
  NextLook();
  EXPECT_EQ(Param(5).BaseVal, 4.25f);
  EXPECT_EQ(form1.Show.ScenePresets[0][5].BaseVal, 4.25f);
  EXPECT_EQ(form2.BaseVal.Text, "4,2500");  // the editor shows it
  EXPECT_EQ(NodeText(5), "005 sing size[4,2500]");
  EXPECT_FALSE(form2.OfferedVersion);
  EXPECT_THAT(Log(), HasSubstr("reloaded: data/scene0.txt\r\n"));
  form2.Undo();  // one step back to what was shown before
  EXPECT_EQ(Param(5).BaseVal, 1.0f);
}

TEST_F(LiveReloadTest, EditsAreNeverLostTheFileVersionIsOffered) {
  Select(5);
  form2.UserEditText(form2.BaseVal, "3,5");
  WritePreset(0, 4.25f);
  NextLook();
  EXPECT_EQ(Param(5).BaseVal, 3.5f);
  ASSERT_TRUE(form2.OfferedVersion);
  EXPECT_EQ(form2.OfferedFile, "data/scene0.txt");
  EXPECT_EQ(form1.Show.ScenePresets[0][5].BaseVal, 4.25f);  // the set has the file's version

  form2.UserClick(form2.KeepWorkingPreset);
  EXPECT_FALSE(form2.OfferedVersion);
  EXPECT_EQ(Param(5).BaseVal, 3.5f);

  WritePreset(0, 1.5f);  // still edited against the file: offered again
  NextLook();
  ASSERT_TRUE(form2.OfferedVersion);
  form2.UserClick(form2.TakeFileVersion);
  EXPECT_EQ(Param(5).BaseVal, 1.5f);
  EXPECT_EQ(form2.BaseVal.Text, "1,5000");
  form2.Undo();
  EXPECT_EQ(Param(5).BaseVal, 3.5f);  // taking it is one undo step
}

TEST_F(LiveReloadTest, AnotherPresetFileChangesOnlyTheSet) {
  WritePreset(2, 0.25f);
  NextLook();
  EXPECT_EQ(form1.Show.ScenePresets[2][5].BaseVal, 0.25f);
  EXPECT_EQ(Param(5).BaseVal, 1.0f);
  EXPECT_FALSE(form2.OfferedVersion);
  // The saved file is named, not the whole set read again with it.
  EXPECT_EQ(form2.ReloadNote, "read again: data/scene2.txt");
  EXPECT_THAT(Log(), HasSubstr("reloaded: data/scene2.txt\r\n"));
  EXPECT_THAT(Log(), Not(HasSubstr("reloaded: data/scene0.txt")));
  EXPECT_THAT(Log(), Not(HasSubstr("reloaded: data/scene1.txt")));
}

TEST_F(LiveReloadTest, ANumberThatPointsAtNothingIsShownAndLoggedOnce) {
  const std::string warning =
      "data/sceneseq0.txt, line 10: preset 9 does not exist (presets 0 to 2); preset 0 is drawn";
  ASSERT_THAT(form2.DataWarnings, IsEmpty());
  dir.Write("data/sceneseq0.txt", SequenceText(60000, 8, 9));
  NextLook();
  EXPECT_THAT(form2.DataWarnings, ::testing::ElementsAre(warning));
  WritePreset(2, 0.25f);  // another reload: the warning stays, logged once
  NextLook();
  EXPECT_THAT(form2.DataWarnings, ::testing::ElementsAre(warning));
  const std::string log = Log();
  EXPECT_EQ(log.find("warning: " + warning + "\r\n"), log.rfind("warning: " + warning + "\r\n"));
  EXPECT_THAT(log, HasSubstr("warning: " + warning + "\r\n"));
  dir.Write("data/sceneseq0.txt", SequenceText(60000, 8, 1));
  NextLook();
  EXPECT_THAT(form2.DataWarnings, IsEmpty());
}

TEST_F(LiveReloadTest, ABrokenFileIsListedUntilItReadsAgainAndTheShowKeepsItsData) {
  std::string text = FormatScenePreset(form1.Show.ScenePresets[1]);
  const std::string firstBlock = "byte clear red\r\n2\r\n";
  text.replace(text.find(firstBlock), firstBlock.size(), "byte clear red\r\nthree\r\n");
  dir.Write("data/scene1.txt", text);
  NextLook();
  ASSERT_EQ(form2.ReloadErrors.count("data/scene1.txt"), 1u);
  EXPECT_THAT(form2.ReloadErrors["data/scene1.txt"], HasSubstr("data/scene1.txt, line 4: 'three'"));
  EXPECT_EQ(form1.Show.ScenePresets[1][0].BaseVal, 2.0f);
  EXPECT_THAT(Log(), HasSubstr("reload failed, the show keeps its data: data/scene1.txt, line 4: 'three'"));
  EXPECT_THAT(tweakHost.messages, IsEmpty());  // no message box stops the author

  WritePreset(1, 0.75f);
  NextLook();
  EXPECT_THAT(form2.ReloadErrors, IsEmpty());
  EXPECT_EQ(form1.Show.ScenePresets[1][5].BaseVal, 0.75f);
}

TEST_F(LiveReloadTest, ASideFileIsReadAgainAndABrokenOneKeepsTheLastGoodReactions) {
  const auto block = [](const std::string& amount) {
    return "byte clear green\r\nbass\r\n" + amount + "\r\n5\r\n120\r\n-----\r\n";
  };
  const Reaction taken{1, ReactionSource::Bass, 20.0f, 5.0f, 120.0f};
  dir.Write("data/scene2.react.txt", block("20"));
  NextLook();
  EXPECT_THAT(form1.Reactions.Reactions(2), ::testing::ElementsAre(taken));
  EXPECT_THAT(Log(), HasSubstr("reloaded: data/scene2.react.txt"));
  EXPECT_EQ(form2.ReloadNote, "read again: data/scene2.react.txt");

  dir.Write("data/scene2.react.txt", block("loud"));
  NextLook();
  EXPECT_THAT(form1.Reactions.Reactions(2), ::testing::ElementsAre(taken));
  ASSERT_EQ(form2.ReloadErrors.count("data/scene2.react.txt"), 1u);
  EXPECT_THAT(Log(),
              HasSubstr("reload failed, the show keeps its data: data/scene2.react.txt, line 3: 'loud'"));

  std::filesystem::remove(dir.path() / "data/scene2.react.txt");
  NextLook();
  EXPECT_THAT(form2.ReloadErrors, IsEmpty());
  EXPECT_FALSE(form1.Reactions.Any());
}

TEST_F(LiveReloadTest, ASaveFromTheWindowIsNotReadBack) {
  Select(5);
  form2.UserEditText(form2.BaseVal, "4,5");
  form2.UserClick(form2.save);  // data/scene0.txt, with the preset list refreshed
  NextLook();
  NextLook();
  EXPECT_THAT(Log(), Not(HasSubstr("reloaded")));
  EXPECT_EQ(form2.ReloadNote, "");
  EXPECT_EQ(Param(5).BaseVal, 4.5f);

  // The watch still sees the file: the same file written outside the window
  // is read back.
  WritePreset(0, 2.75f);
  NextLook();
  EXPECT_THAT(Log(), HasSubstr("reloaded: data/scene0.txt\r\n"));
  EXPECT_EQ(form1.Show.ScenePresets[0][5].BaseVal, 2.75f);
}

TEST_F(LiveReloadTest, SequenceAndBordersReachTheWindow) {
  dir.Write("data/sceneseq0.txt", SequenceText(42000));
  TScene1ParamBorders borders = form1.Show.ParamBorders;
  borders[7].Category = "toggles";
  dir.Write("data/sceneparamborders.txt", BordersText(borders));
  NextLook();
  EXPECT_EQ(form1.Show.DemoLength, 42000u);
  EXPECT_EQ(form2.TimeScale.Max, 42000);
  EXPECT_THAT(form2.info.Caption, HasSubstr("TotalLength: 42000ms"));
  EXPECT_THAT(form2.RandCategories.Items, Contains("toggles"));
  CategoryNode("toggles");
}

TEST_F(LiveReloadTest, ANewLetterboxRatioMovesTheBarsOfTheRunningShow) {
  // A 640x480 back buffer with the bars of ratio 8: 60 lines each.
  ScreenState& screen = form1.Screen;
  form1.Show.ScreenCinemaWidthRatio = 8;
  screen.ScreenHeight = 360;
  screen.CinemaBorderHeight = 60;
  screen.DefaultViewport = {0, 60, 640, 360, 0.0f, 1.0f};

  dir.Write("data/sceneseq0.txt", SequenceText(60000, 4));
  NextLook();
  EXPECT_EQ(screen.CinemaBorderHeight, 120);
  EXPECT_EQ(screen.ScreenHeight, 240);
  EXPECT_EQ(screen.DefaultViewport.Y, 120u);
  EXPECT_EQ(screen.DefaultViewport.Height, 240u);

  // Back to 8 gives the start's bars again, not bars of bars.
  dir.Write("data/sceneseq0.txt", SequenceText(60000, 8));
  NextLook();
  EXPECT_EQ(screen.CinemaBorderHeight, 60);
  EXPECT_EQ(screen.ScreenHeight, 360);
  EXPECT_EQ(screen.DefaultViewport.Y, 60u);
}

}  // namespace
}  // namespace rv3::testing
