// Reading changed files of a loaded show again, on real files and the
// recording device: a file that reads whole replaces its part of the show, a
// file that fails leaves the show as it was and names file, line and text.
#include "scene/show_reload.h"

#include <gmock/gmock.h>

#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "scene/borders_file.h"
#include "scene/preset_file.h"
#include "scene/sequence_file.h"
#include "scene/texture_set.h"
#include "scene/timing_file.h"
#include "support/fake_host.h"
#include "support/recording_device.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

using namespace gfx;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Timing(const std::string& time) {
  return "// timing\r\n" + time + "\r\nflash\r\n1\r\n2\r\nend\r\n--\r\n";
}

// The test show loaded as the start loads it.
class ShowReloadTest : public ::testing::Test {
 protected:
  ShowReloadTest() {
    WriteShow(dir);
    // Overwrites the timing file with one event at time 100, so that the reload tests start from a
    // known timing state before the fixture loads it.
    dir.Write("data/scenetiming0.txt", Timing("100"));
    // Every loader below logs through the form, so the log is opened before any of them runs.
    form.LogFile.open("debug.txt", std::ios::binary);
    // Textures are created on the recording device, so it must exist before LoadTextures; 320 by
    // 240 is enough, as no frame is drawn.
    CreateRecordingDevice(form.Device, rec, host.window.Handle(), 320, 240);
    // The load order matters: borders come before presets because the preset reader fills the
    // parameters a file leaves out from the borders, which the first test checks.
    ShowData& s = form.Show;
    s.TextureCount = LoadTextures(form.Device, form, "data/texture");
    LoadParamBorders(s, form, "data/sceneparamborders");
    s.PresetCount = LoadScenePresets(s, form, "data/scene");
    s.SeqEntryCount = LoadSceneSeq(s, form, "data/sceneseq0", "0: test show");
    LoadTimingEvents(s, form, "data/scenetiming0");
  }
  // Show number 0 and the folder "data" match the sceneseq0 and scenetiming0 files loaded above;
  // only the paths in `changed` decide which readers run again.
  ReloadReport Reload(const std::vector<std::string>& changed) {
    return ReloadShowFiles(form.Show, form.Device, "data", 0, changed);
  }

  TempDir dir{true};
  FakeHost host;
  std::shared_ptr<recording::Recorder> rec = std::make_shared<recording::Recorder>();
  // Declared last, so it is built after host and rec and destroyed before them; it keeps using
  // host, which it takes in its constructor.
  TForm1 form{host};
};

TEST_F(ShowReloadTest, AChangedPresetIsReadWithTheStartReader) {
  // Parameter 3 of the second preset file gets base value 7, a readable number, so the whole
  // preset set reads again without error.
  dir.Write("data/scene1.txt", PresetWith(3, "7"));
  const ReloadReport r = Reload({"data/scene1.txt"});
  EXPECT_THAT(r.Errors, IsEmpty());
  EXPECT_TRUE(r.Presets);
  // Only the changed file is named, though the whole set was read with it.
  EXPECT_THAT(r.Reloaded, ElementsAre("data/scene1.txt"));
  // Settled lists every preset file that read without error, here both, because the reload reads
  // the whole set and not just the changed file.
  EXPECT_THAT(r.Settled, ElementsAre("data/scene0.txt", "data/scene1.txt"));
  EXPECT_EQ(form.Show.ScenePresets[1][3].BaseVal, 7.0f);
  // The parameters the file leaves out come from the borders, as at the start.
  EXPECT_EQ(form.Show.ScenePresets[1][50].Label, form.Show.ParamBorders[50].Label);
}

TEST_F(ShowReloadTest, ThePresetsBeforeABrokenOneAreSettledThoughTheSetIsKept) {
  // data/scene0.txt mended while data/scene1.txt is still broken: the first
  // is in error no more, the second still is, and the show keeps its set.
  dir.Write("data/scene0.txt", PresetWith(2, "5"));
  // The word "three" where a number belongs makes this file fail, though only scene0 is passed as
  // changed.
  dir.Write("data/scene1.txt", PresetWith(3, "three"));
  const ReloadReport r = Reload({"data/scene0.txt"});
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].File, "data/scene1.txt");
  // Errors name only scene1 and Settled only scene0: a file that now reads is settled even though
  // the set it belongs to was not taken.
  EXPECT_THAT(r.Settled, ElementsAre("data/scene0.txt"));
  EXPECT_THAT(r.Reloaded, IsEmpty());
  EXPECT_FALSE(r.Changed());
}

// Preset files are numbered, so scene2.txt after scene0 and scene1 raises the count from 2 to 3.
TEST_F(ShowReloadTest, ANewPresetFileJoinsTheSet) {
  dir.Write("data/scene2.txt", PresetWith(0, "1"));
  EXPECT_TRUE(Reload({"data/scene2.txt"}).Presets);
  EXPECT_EQ(form.Show.PresetCount, 3);
  EXPECT_EQ(form.Show.ScenePresets.size(), 3u);
}

// Each broken file: the reader's message, and the show exactly as before.
struct BrokenCase {
  // `name` becomes the test's name through the lambda at the end of the instantiation; `message`
  // only has to appear somewhere in the error's text.
  std::string name, file, content, message;
};

// Lets gtest print a failing case by its name and file instead of dumping the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name << ": " << c.file; }

class BrokenFile : public ShowReloadTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, LeavesTheShowAsItWasAndSaysWhy) {
  // A full copy taken before the broken file is written, so the checks below compare against the
  // show as loaded.
  const ShowData before = form.Show;
  dir.Write(GetParam().file, GetParam().content);
  const ReloadReport r = Reload({GetParam().file});
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].File, GetParam().file);
  EXPECT_THAT(r.Errors[0].Message, HasSubstr(GetParam().message));
  EXPECT_FALSE(r.Changed());
  // One value from each part a reader can replace (presets, borders, sequence length, sequence
  // entries, timing) stands for that whole part.
  EXPECT_EQ(form.Show.ScenePresets.size(), before.ScenePresets.size());
  EXPECT_EQ(form.Show.ScenePresets[0][2].BaseVal, before.ScenePresets[0][2].BaseVal);
  EXPECT_EQ(form.Show.ParamBorders[5].MaxVal, before.ParamBorders[5].MaxVal);
  EXPECT_EQ(form.Show.DemoLength, before.DemoLength);
  EXPECT_EQ(form.Show.SceneSeq.size(), before.SceneSeq.size());
  EXPECT_EQ(form.Show.TimingEvents.size(), before.TimingEvents.size());
}

INSTANTIATE_TEST_SUITE_P(
    ShowReload, BrokenFile,
    ::testing::Values(BrokenCase{"PresetWord", "data/scene0.txt", PresetWith(2, "abc"),
                                 "data/scene0.txt, line 16: 'abc'"},
                      BrokenCase{"BordersShort", "data/sceneparamborders.txt", BordersFile(93),
                                 "data/sceneparamborders.txt, line 468: ''"},
                      BrokenCase{"SequenceRatio", "data/sceneseq0.txt",
                                 SequenceFile("t", 500, "2", "data/music.ogg", {{0, 0, 500}}),
                                 "ScreenCinemaWidthRatio is not between 2 and 10"},
                      BrokenCase{"SequenceNoEntry", "data/sceneseq0.txt",
                                 SequenceFile("t", 500, "8", "data/music.ogg", {}), "no entry"},
                      BrokenCase{"TimingPoint", "data/scenetiming0.txt", Timing("1.5"),
                                 "data/scenetiming0.txt, line 2: '1.5'"},
                      BrokenCase{"TextureNotABitmap", "data/texture1.bmp", "not a picture",
                                 "Texture(1) Init Error: cannot load texture (data/texture1.bmp)"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(ShowReloadTest, SequenceBordersAndTimingAreTakenWhole) {
  dir.Write("data/sceneseq0.txt", SequenceFile("t", 4000, "4", "data/music.ogg", {{1, 0, 4000}}));
  std::string borders = BordersFile();
  // "cat0" is taken to be parameter 0's category in the default borders file; renaming it lets the
  // test see that the new borders replaced the old ones.
  borders.replace(borders.find("cat0"), 4, "look");
  dir.Write("data/sceneparamborders.txt", borders);
  dir.Write("data/scenetiming0.txt", Timing("250"));
  const ReloadReport r =
      Reload({"data/sceneparamborders.txt", "data/sceneseq0.txt", "data/scenetiming0.txt"});
  EXPECT_THAT(r.Errors, IsEmpty());
  EXPECT_TRUE(r.Borders && r.Sequence && r.Timing && r.Presets);  // presets take labels from the borders
  EXPECT_EQ(form.Show.DemoLength, 4000u);
  EXPECT_EQ(form.Show.ScreenCinemaWidthRatio, 4.0f);
  ASSERT_EQ(form.Show.SeqEntryCount, 1);
  EXPECT_EQ(form.Show.SceneSeq[0].PresetIndex, 1);
  EXPECT_EQ(form.Show.ParamBorders[0].Category, "look");
  ASSERT_EQ(form.Show.TimingEvents.size(), 1u);
  EXPECT_EQ(form.Show.TimingEvents[0].Time, 250u);
}

TEST_F(ShowReloadTest, AChangedTextureIsMadeAgainInItsSlotAndANextOneJoins) {
  // The raw pointer is kept only to compare identity after the reload, which must create a new
  // texture in slot 1.
  IDirect3DTexture8* old = form.Device.Textures[1].Get();
  dir.Write("data/texture1.bmp", TinyBmp());
  dir.Write("data/texture2.bmp", TinyBmp());
  const ReloadReport r = Reload({"data/texture1.bmp", "data/texture2.bmp"});
  EXPECT_THAT(r.Errors, IsEmpty());
  // Only that both names are there is checked; their order and any further entries are left open.
  EXPECT_THAT(r.Reloaded, ::testing::IsSupersetOf({"data/texture1.bmp", "data/texture2.bmp"}));
  EXPECT_NE(form.Device.Textures[1].Get(), old);
  // texture2 is the next number after 0 and 1, so it is appended and the set grows to three.
  EXPECT_EQ(form.Device.Textures.size(), 3u);
  EXPECT_EQ(form.Show.TextureCount, 3);
}

TEST_F(ShowReloadTest, FilesOfOtherShowsAndOtherNamesArePassedOver) {
  // Garbage in another show's sequence file would give an error if it were read; the empty Errors
  // shows that it was passed over.
  dir.Write("data/sceneseq1.txt", "anything");
  // Show 0 was asked for, so sequence 1 and timing 1 are ignored; the ".saving" suffix and "notes"
  // match no pattern; texture9 does not follow the last number, 1.
  const ReloadReport r = Reload({"data/sceneseq1.txt", "data/scenetiming1.txt", "data/scene0.txt.saving",
                                 "data/notes.txt", "data/texture9.bmp"});
  EXPECT_FALSE(r.Changed());
  EXPECT_THAT(r.Errors, IsEmpty());
}

}  // namespace
}  // namespace rv3::testing
