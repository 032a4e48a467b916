// The tree never shows a value the working preset no longer holds: after
// every change of the preset that does not come from the tree's editor
// (randomiser, low-fps watch, undo, redo, choosing, resetting or loading a
// preset) every parameter node shows the preset's label and base value.
#include <gtest/gtest.h>

#include <functional>

#include "scene/number_text.h"
#include "scene/preset_file.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

// Points the tweak host's current folder at the temporary folder before the window is created, so
// the files that the load cases write into its data folder are the ones the window opens.
class TreeRefreshTest : public TweakTest {
 protected:
  TreeRefreshTest() {
    tweakHost.currentFolder = dir.path().string();
    Create();
    // With every option on and both sliders at 100, a rand pass is expected to change the preset;
    // the body's SamePreset check enforces this for every case.
    form2.UserClick(form2.AllOptionsOn);
    form2.UserSetPosition(form2.Possibility, 100);
    form2.UserSetPosition(form2.variation, 100);
    form2.UserToggleCheck(form2.SkipLowFps);  // one pass per "rand"
  }
  // Parameter nodes whose text differs from what the preset holds.
  std::vector<std::string> StaleNodes() const {
    std::vector<std::string> stale;
    for (int i = 0; i < kParamCount; ++i) {
      const auto& p = form1.Show.ScenePreset[i];
      // Three digits and the terminator fill the four bytes: parameter 5 gives "005".
      char number[4];
      std::snprintf(number, sizeof number, "%03d", i);
      // For parameter 5 labelled "sing size" with base 4.25, this builds "005 sing size[4,2500]":
      // four decimals with a decimal comma, as the window formats it.
      const std::string expected =
          std::string(number) + " " + p.Label + "[" + FixedText(p.BaseVal, 4, 4) + "]";
      // Each entry carries both the shown text and the expected text, so a failure names the exact
      // difference.
      if (NodeText(i) != expected) stale.push_back(NodeText(i) + " (holds " + expected + ")");
    }
    return stale;
  }

  // Members are initialised before the constructor body runs, so `dir` already exists when the
  // constructor reads its path.
  TempDir dir{true};
};

// The name is used both to print the parameter and as the test's name, so it must stay a valid
// test identifier.
struct RefreshCase {
  const char* name;
  std::function<void(TreeRefreshTest&, TForm2&, TForm1&, TempDir&)> change;
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class TreeRefresh : public TreeRefreshTest, public ::testing::WithParamInterface<RefreshCase> {};

// The tree must already match before the change, so any stale node afterwards comes from the
// change itself.
TEST_P(TreeRefresh, EveryNodeShowsThePresetAfterTheChange) {
  ASSERT_TRUE(StaleNodes().empty());
  const TScene1ParamIArray before = form1.Show.ScenePreset;
  GetParam().change(*this, form2, form1, dir);
  // This guards against a case that changes nothing and would then pass without testing a refresh.
  EXPECT_FALSE(SamePreset(before, form1.Show.ScenePreset)) << "the case must change the preset";
  EXPECT_EQ(StaleNodes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TreeRefresh,
    ::testing::Values(
        RefreshCase{"Rand", [](auto&, TForm2& f, TForm1&, TempDir&) { f.UserClick(f.Button1); }},
        RefreshCase{"LowFpsWatchPass",
                    [](auto&, TForm2& f, TForm1& form1, TempDir&) {
                      // Turning the low-fps watch back on, after the fixture turned it off, lets
                      // the timer run its own pass.
                      f.UserToggleCheck(f.SkipLowFps);
                      form1.Clock.runningTime = 5000;
                      f.UserClick(f.Button1);
                      // The snapshot after the rand pass makes the later assertion prove that the
                      // watch itself changed the preset.
                      const TScene1ParamIArray afterRand = form1.Show.ScenePreset;
                      f.Idle(10000);  // the timer starts
                      f.Idle(11000);  // no frame in that second: another pass
                      ASSERT_FALSE(SamePreset(afterRand, form1.Show.ScenePreset));
                    }},
        RefreshCase{"Undo",
                    [](auto&, TForm2& f, TForm1&, TempDir&) {
                      // Two passes are needed: undoing a single pass would bring back the starting
                      // preset, and the check that the preset changed would fail.
                      f.UserClick(f.Button1);
                      f.UserClick(f.Button1);
                      f.UserKeyDown(kKeyZ, true);  // back to the first pass
                    }},
        RefreshCase{"Redo",
                    [](auto&, TForm2& f, TForm1& form1, TempDir&) {
                      f.UserClick(f.Button1);
                      f.Undo();
                      // The snapshot after the undo makes the assertion prove that the redo
                      // restored a different preset.
                      const TScene1ParamIArray undone = form1.Show.ScenePreset;
                      f.Redo();
                      ASSERT_FALSE(SamePreset(undone, form1.Show.ScenePreset));
                    }},
        RefreshCase{"ChoosePreset", [](auto&, TForm2& f, TForm1&, TempDir&) { f.UserChoosePreset(1); }},
        RefreshCase{"ResetPreset",
                    [](auto&, TForm2& f, TForm1&, TempDir&) {
                      f.UserChoosePreset(2);
                      // The rand pass moves the working preset away from preset 2, so Button5 has
                      // a change of its own that the tree must show.
                      f.UserClick(f.Button1);
                      f.UserClick(f.Button5);
                    }},
        RefreshCase{"LoadPreset",
                    [](auto&, TForm2& f, TForm1& form1, TempDir& dir) {
                      // The label and value of parameter 5 appear in no preset already held, so
                      // node 5 can match only if the tree took them from the file.
                      TScene1ParamIArray file = form1.Show.ScenePresets[2];
                      file[5].Label = "sing size from the file";
                      file[5].BaseVal = 4.25f;
                      dir.Write("data/loaded.txt", FormatScenePreset(file));
                      f.UserEditText(f.ScenePresetFile, "loaded.txt");
                      f.UserClick(f.open);
                    }},
        RefreshCase{"LoadPresetThatStopsAtABadLine",
                    [](auto&, TForm2& f, TForm1&, TempDir& dir) {
                      // Reading stops at a bad line, yet the test still requires that the part
                      // read before it changes the preset and reaches the tree.
                      dir.Write("data/short.txt",
                                "// one block\r\nbyte first\r\n77\r\n0\r\n0\r\n0\r\n~\r\nx\r\n");
                      f.UserEditText(f.ScenePresetFile, "short.txt");
                      f.UserClick(f.open);
                    }}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rv3::testing
