// Numbers that point at nothing: each case names its file, the line that
// holds the number (checked against the file itself) and the value; the
// bundled show gives no warning at all.
#include "scene/show_warnings.h"

#include <gmock/gmock.h>

#include <sstream>

#include "engine/form1.h"
#include "render/scene_frame_fields.h"
#include "scene/borders_file.h"
#include "scene/preset_file.h"
#include "scene/sequence_file.h"
#include "scene/texture_set.h"
#include "support/fake_host.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The text of line `n` (from 1) of a file of the test folder.
std::string LineOf(const TempDir& dir, const std::string& file, int n) {
  std::istringstream in(dir.Read(file));
  std::string line;
  // Counts the lines read and stops once line n has been read.
  for (int i = 0; i < n && std::getline(in, line);) ++i;
  // The files use CRLF and getline splits only at '\n', so the trailing '\r' is dropped before
  // comparing.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A preset whose parameter `param` has base value `base`, formula `form` and
// amplitude `amp`; the parameters before it are 0.
std::string PresetWithOscillation(int param, const std::string& base, int form, const std::string& amp) {
  std::string s = EmptyPreset();
  for (int i = 0; i <= param; ++i)
    s += TagOf(i) + " param " + std::to_string(i) + "\r\n" + (i == param ? base : "0") + "\r\n" +
         (i == param ? std::to_string(form) : "0") + "\r\n0,0010\r\n" + (i == param ? amp : "0") +
         "\r\n~~~~\r\n";
  return s;
}

class ShowWarningsTest : public ::testing::Test {
 protected:
  ShowWarningsTest() { WriteShow(dir); }
  std::vector<std::string> Warnings() {
    ShowData& s = form.Show;
    // Textures are only counted, not created, so these tests need no device; the count is narrowed
    // to uint8_t to fit TextureCount.
    s.TextureCount = uint8_t(CountTextureFiles("data/texture"));
    LoadParamBorders(s, form, "data/sceneparamborders");
    s.PresetCount = LoadScenePresets(s, form, "data/scene");
    s.SeqEntryCount = LoadSceneSeq(s, form, "data/sceneseq0", "0: test show");
    // Warnings are checked against show 0's sequence and against the parameters that select a
    // texture.
    return ShowWarnings(s, "data", 0, TextureNumberParams());
  }

  TempDir dir{true};
  FakeHost host;
  TForm1 form{host};
};

TEST_F(ShowWarningsTest, TheTestShowHasNone) { EXPECT_THAT(Warnings(), IsEmpty()); }

TEST_F(ShowWarningsTest, ASequenceEntryPastThePresetsIsNamedWithItsLine) {
  dir.Write("data/sceneseq0.txt", SequenceFile("test show", 1000, "8", "data/music.ogg",
                                               {{0, 0, 1000}, {1, 0, 500}, {99, 0, 1000}}));
  const std::vector<std::string> w = Warnings();
  // The sequence has three entries and two presets (0 and 1); the warning names the file line that
  // holds 99 and says that preset 0 is drawn instead.
  ASSERT_THAT(w, ElementsAre("data/sceneseq0.txt, line 28: preset 99 does not exist (presets 0 to 1); "
                             "preset 0 is drawn"));
  // Checks the line number against the written file, so a wrong count in the warning cannot pass
  // unnoticed.
  EXPECT_EQ(LineOf(dir, "data/sceneseq0.txt", 28), "99");
}

TEST_F(ShowWarningsTest, ATextureNumberPastTheTexturesIsNamedWithItsLine) {
  // The second texture-number parameter; PresetWith gives it value 7 while only textures 0 and 1
  // exist.
  const int overlay = TextureNumberParams()[1];
  dir.Write("data/scene1.txt", PresetWith(overlay, "7"));
  const std::vector<std::string> w = Warnings();
  const int line = 2 + 6 * overlay + 2;  // two header lines, then six lines a block
  ASSERT_THAT(
      w, ElementsAre("data/scene1.txt, line " + std::to_string(line) + ": param " + std::to_string(overlay) +
                     " 7 does not exist (textures 0 to 1); texture 0 is drawn"));
  EXPECT_EQ(LineOf(dir, "data/scene1.txt", line), "7");
}

TEST_F(ShowWarningsTest, AnOscillationThatReachesPastTheTexturesIsNamed) {
  const int particle = TextureNumberParams()[3];
  // Each case pairs a formula number with a base value and an amplitude; `top` is the highest
  // value the warning must name, or empty when that combination must give no warning.
  struct Case {
    int form;
    std::string base, amp;
    const char* top;  // empty: no warning
  } cases[] = {{1, "0", "5", "5"}, {5, "1", "-3", ""}, {6, "0", "2,6", "3"}, {3, "1", "0,4", ""}};
  for (const Case& c : cases) {
    dir.Write("data/scene0.txt", PresetWithOscillation(particle, c.base, c.form, c.amp));
    const std::vector<std::string> w = Warnings();
    if (std::string(c.top).empty()) {
      EXPECT_THAT(w, IsEmpty()) << c.form;
      continue;
    }
    // Streaming the formula number into the assertion shows which case failed.
    ASSERT_EQ(w.size(), 1u) << c.form;
    EXPECT_THAT(w[0], ::testing::EndsWith(" swings up to " + std::string(c.top) +
                                          ", past the textures (textures 0 to 1); texture 0 is drawn there"));
  }
}

TEST_F(ShowWarningsTest, ATextureAfterAGapIsNamed) {
  // Textures 0 and 1 exist and 2 does not, so texture3 is never loaded even though the file is
  // there.
  dir.Write("data/texture3.bmp", TinyBmp());
  EXPECT_THAT(Warnings(), ElementsAre("data/texture3.bmp: not loaded: data/texture2.bmp is missing, and the "
                                      "first missing number ends the textures (textures 0 to 1)"));
}

TEST(ShowWarnings, TheBundledShowHasNone) {
  TempDir dir(true);
  // The real data folder is copied, so the bundled show is checked without touching the source
  // tree.
  fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  FakeHost host;
  TForm1 form{host};
  ShowData& s = form.Show;
  s.TextureCount = uint8_t(CountTextureFiles("data/texture"));
  LoadParamBorders(s, form, "data/sceneparamborders");
  s.PresetCount = LoadScenePresets(s, form, "data/scene");
  // Sequence files are numbered from 0; the loop checks each one in turn and stops at the first
  // number with no file.
  for (int seq = 0; fs::exists("data/sceneseq" + std::to_string(seq) + ".txt"); ++seq) {
    s.SeqEntryCount = LoadSceneSeq(s, form, "data/sceneseq" + std::to_string(seq), "bundled");
    EXPECT_THAT(ShowWarnings(s, "data", seq, TextureNumberParams()), IsEmpty()) << seq;
  }
}

TEST(ShowWarnings, AReloadLogsOnlyTheNewOnes) {
  // Only warnings absent from the earlier list are kept, in the new list's order: {b, c, a, d}
  // against {a, b} gives c and d; an empty new list gives nothing.
  EXPECT_THAT(NewWarnings({"a", "b"}, {"b", "c", "a", "d"}), ElementsAre("c", "d"));
  EXPECT_THAT(NewWarnings({"a"}, {}), IsEmpty());
}

TEST(TextureNumberParams, AreTheFieldsThatSelectATexture) {
  std::vector<std::string> names;
  // Looks up each parameter number among the frame fields, so the names come out in
  // TextureNumberParams' order.
  for (int p : TextureNumberParams())
    for (const FrameField& f : FrameFields())
      if (f.Param == p) names.emplace_back(f.Name);
  EXPECT_THAT(names, ElementsAre("ObjectTexture", "Overlay1Texture", "Overlay2Texture", "ParticleTexture",
                                 "FrameOverlayTexture"));
}

}  // namespace
}  // namespace rv3::testing
