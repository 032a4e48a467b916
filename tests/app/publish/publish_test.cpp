// rv3 --web: the files a show carries into its site, the music names that are
// refused, and a site folder that appears whole or not at all.
#include <gmock/gmock.h>
#include <sndfile.h>

#include <algorithm>

#include "app/program/command_line.h"
#include "app/publish/publish_command.h"
#include "app/publish/show_files.h"
#include "app/publish/site_folder.h"
#include "app/web/show_manifest.h"
#include "engine/show_band_table.h"
#include "performance/recording_file.h"
#include "scene/band_table_file.h"
#include "scene/borders_file.h"
#include "support/bass_pulses.h"
#include "support/recording_sink.h"
#include "support/show_files.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::string Sequence(const std::string& music) {
  return "// header\ntitle\n// length\n1000\n// ratio\n8\n// music\n" + music +
         "\n// entries\n0\n0\n1000\n"
         "1,0\n0\n0\n1,0\n1,0\n~~\n";
}
constexpr int kMusicLine = 8;  // the line of the music name in Sequence()

// A show of two sequences with their own music; preset 3 is missing, so
// preset 4 is not part of the set, and texture 1 ends the textures.
class ShowFolder : public ::testing::Test {
 protected:
  // Each show file holds its own name as content, so every file has a different size and the
  // manifest sizes can be checked against fs::file_size. Only sceneseq0 and sceneseq2 are
  // rewritten as readable sequences; sceneseq1 holds just its name.
  ShowFolder() {
    show = dir.path() / "show";
    // Presets 0, 1, 2 and 4 exist and 3 does not, so the set stops at 2. Textures 0, 1 and 3 exist
    // and 2 does not, so the set stops at 1. Timings exist only for sequences 0 and 2.
    for (const char* name :
         {"data/sceneparamborders.txt", "data/scene0.txt", "data/scene1.txt", "data/scene2.txt",
          "data/scene4.txt", "data/texture0.bmp", "data/texture1.bmp", "data/texture3.bmp",
          "data/scenetiming0.txt", "data/scenetiming2.txt", "data/a.ogg", "data/b.ogg", "data/sceneseq1.txt"})
      dir.Write(std::string("show/") + name, name);
    dir.Write("show/data/sceneseq0.txt", Sequence("data/a.ogg"));
    dir.Write("show/data/sceneseq2.txt", Sequence("data/b.ogg"));
    player = dir.path() / "player";
    // The player folder carries a show/ subfolder of its own. The site tests expect it to appear
    // neither among PlayerFiles nor in the site's show/, whose sceneseq0 must hold the published
    // sequence.
    for (const char* name : {"index.html", "rv3.js", "rv3.wasm", "extra/font.txt", "show/manifest.json",
                             "show/data/sceneseq0.txt"})
      dir.Write(std::string("player/") + name, std::string("player ") + name);
  }
  // Lists regular files only, as sorted '/'-separated paths relative to `folder`, so empty
  // directories such as "pictures" never appear. The error_code overload turns a missing folder
  // into an empty list instead of a throw.
  std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The names in the folder that holds the site, so that a left-over
  // temporary folder shows.
  std::vector<std::string> Beside(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Publishes with --replace off and the default live choice, searching only the fixture's player
  // folder.
  PublishOutcome Run(int seq, const fs::path& out) {
    return Publish({seq, out.string(), false, {}}, show, {player});
  }

  TempDir dir;
  fs::path show, player;
};

// For sequence 2 the order is: borders, presets up to the first gap (0 to 2), textures up to the
// first gap (0 to 1), then the sequence and its timing renamed to number 0, then the music.
// sceneseq0/1, scene4 and texture3 stay behind.
TEST_F(ShowFolder, ASequenceCarriesWholeSetsItsOwnFilesAndItsMusicAsSequenceZero) {
  const ShowFiles chosen = ChooseShowFiles(show, 2);
  ASSERT_EQ(chosen.Error, "");
  std::vector<std::pair<std::string, std::string>> files;
  for (const ShowFile& f : chosen.Files) files.emplace_back(f.Source, f.Published);
  EXPECT_THAT(files, ElementsAre(std::pair{"data/sceneparamborders.txt", "data/sceneparamborders.txt"},
                                 std::pair{"data/scene0.txt", "data/scene0.txt"},
                                 std::pair{"data/scene1.txt", "data/scene1.txt"},
                                 std::pair{"data/scene2.txt", "data/scene2.txt"},
                                 std::pair{"data/texture0.bmp", "data/texture0.bmp"},
                                 std::pair{"data/texture1.bmp", "data/texture1.bmp"},
                                 std::pair{"data/sceneseq2.txt", "data/sceneseq0.txt"},
                                 std::pair{"data/scenetiming2.txt", "data/scenetiming0.txt"},
                                 std::pair{"data/b.ogg", "data/b.ogg"}));
}

// Preset 4 lies outside the set (preset 3 is missing): its reactions stay behind.
TEST_F(ShowFolder, ThePresetsReactionsTravelWithThem) {
  // A preset's reactions follow directly after that preset's file in the chosen order. Preset 4's
  // reactions are dropped along with preset 4.
  dir.Write("show/data/scene1.react.txt", "reactions of preset 1");
  dir.Write("show/data/scene4.react.txt", "reactions of preset 4");
  const ShowFiles chosen = ChooseShowFiles(show, 2);
  ASSERT_EQ(chosen.Error, "");
  std::vector<std::string> sources;
  for (const ShowFile& f : chosen.Files) sources.push_back(f.Source);
  EXPECT_THAT(sources,
              ElementsAre("data/sceneparamborders.txt", "data/scene0.txt", "data/scene1.txt",
                          "data/scene1.react.txt", "data/scene2.txt", "data/texture0.bmp",
                          "data/texture1.bmp", "data/sceneseq2.txt", "data/scenetiming2.txt", "data/b.ogg"));
  // Running the whole publish checks that the side file is copied and listed, not only chosen.
  ASSERT_TRUE(Run(2, dir.path() / "site").Error.empty());
  EXPECT_EQ(dir.Read("site/show/data/scene1.react.txt"), "reactions of preset 1");
  ShowManifest manifest;
  ASSERT_EQ(ParseShowManifest(dir.Read("site/show/manifest.json"), "manifest.json", manifest), "");
  // 21 is the byte length of "reactions of preset 1": 9 + 1 + 2 + 1 + 6 + 1 + 1.
  EXPECT_THAT(manifest.Files, ::testing::Contains(ManifestFile{"data/scene1.react.txt", 21}));
}

// The browser measures no music: a show whose sequence draws a preset with
// reactions carries the band table measured here, which the browser reads
// back as the very bands and grid a show run follows.
struct BandTableCase {
  const char* Label;
  const char* SideFile;  // the reactions side file written
  int Preset;            // the preset the sequence's entry names
  bool Sounding;         // the music sounds, else it is silent
  // Three cases: nullptr expects a table; "" expects no table but checks no report text; any other
  // text expects no table and that text in the report.
  const char* Said;      // in the report; nullptr: a table is published
};

// Lets gtest print the case's label in failure output instead of the struct's raw bytes.
void PrintTo(const BandTableCase& c, std::ostream* os) { *os << c.Label; }

class PublishedBandTable : public ShowFolder, public ::testing::WithParamInterface<BandTableCase> {};

TEST_P(PublishedBandTable, IsWrittenOnlyForADrawnPresetWithReactionsAndReadsAsMeasured) {
  const BandTableCase& c = GetParam();
  // The music must be a real sound file to be measured. The fixture's .ogg files are only text, so
  // this sequence plays a WAV written below.
  std::string sequence = Sequence("data/pulses.wav");
  const std::string entry = "// entries\n0\n";
  // Replaces only the first "// entries\n0\n", so the single entry names c.Preset while its other
  // fields keep Sequence()'s values.
  sequence.replace(sequence.find(entry), entry.size(), "// entries\n" + std::to_string(c.Preset) + "\n");
  dir.Write("show/data/sceneseq2.txt", sequence);
  dir.Write(std::string("show/") + c.SideFile, "reactions");
  std::vector<float> music = BassPulses();
  // Zeroing keeps the length of the pulses, so the silent case differs from the sounding ones only
  // in level.
  if (!c.Sounding) std::fill(music.begin(), music.end(), 0.0f);
  ASSERT_TRUE(
      WriteSoundFile(show / "data/pulses.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kBassPulseRate, 1, music));
  const PublishOutcome run = Run(2, dir.path() / "site");
  ASSERT_EQ(run.Error, "");
  // The table is named for the published sequence number 0, not the source's 2, because the site
  // renumbers the sequence.
  const fs::path table = dir.path() / "site/show" / BandTableFileName(0);
  ShowManifest manifest;
  ASSERT_EQ(ParseShowManifest(dir.Read("site/show/manifest.json"), "manifest.json", manifest), "");
  const bool listed = std::any_of(manifest.Files.begin(), manifest.Files.end(),
                                  [](const ManifestFile& f) { return f.Name == BandTableFileName(0); });
  if (c.Said) {
    EXPECT_FALSE(fs::exists(table));
    EXPECT_FALSE(listed);
    // An empty Said only asserts the table's absence, without tying the case to report wording.
    if (*c.Said) {
      EXPECT_THAT(run.Report, HasSubstr(c.Said));
    }
    return;
  }
  EXPECT_TRUE(listed);
  EXPECT_THAT(run.Report, HasSubstr("the band table of its reactions"));
  // The same music is measured from the source folder as sequence 2 and read back from the site as
  // sequence 0. Every frame's level, onset and loudness must match exactly, so the table must keep
  // the measured values without rounding.
  RecordingSink measuring, reading;
  const ShowMusic measured =
      AnalyseShowMusic((show / "data/pulses.wav").string(), 2, measuring, (show / "data").string());
  const ShowMusic read = ReadShowBandTable((dir.path() / "site/show/data/pulses.wav").string(), 0, reading,
                                           (dir.path() / "site/show/data").string());
  // On a size mismatch, the reader's logged lines are printed to show why the table was refused or
  // cut short.
  ASSERT_EQ(read.Bands.Frames.size(), measured.Bands.Frames.size())
      << ::testing::PrintToString(reading.lines);
  // Guards against both sides being empty, which would let the frame loop below pass without
  // checking anything.
  ASSERT_GT(read.Bands.Frames.size(), 0u);
  EXPECT_EQ(read.Bands.HopMs, measured.Bands.HopMs);
  EXPECT_EQ(read.Bars, measured.Bars);
  for (std::size_t k = 0; k < read.Bands.Frames.size(); ++k) {
    EXPECT_EQ(read.Bands.Frames[k].Level, measured.Bands.Frames[k].Level) << "frame " << k;
    EXPECT_EQ(read.Bands.Frames[k].Onset, measured.Bands.Frames[k].Onset) << "frame " << k;
    EXPECT_EQ(read.Bands.Frames[k].Loudness, measured.Bands.Frames[k].Loudness) << "frame " << k;
  }
}

// The set holds presets 0 to 2. An entry naming 9 falls back to preset 0, so scene0's reactions
// still call for a table. Reactions on preset 1 alone are not drawn. Preset 4 lies outside the
// set, so its reactions make no table.
INSTANTIATE_TEST_SUITE_P(
    ShowFolder, PublishedBandTable,
    ::testing::Values(
        BandTableCase{"a drawn preset follows the music", "data/scene0.react.txt", 0, true, nullptr},
        BandTableCase{"an entry past the presets draws preset 0", "data/scene0.react.txt", 9, true, nullptr},
        BandTableCase{"only a preset not drawn has reactions", "data/scene1.react.txt", 0, true, ""},
        BandTableCase{"reactions of a preset outside the set", "data/scene4.react.txt", 4, true, ""},
        BandTableCase{"the music is silent", "data/scene0.react.txt", 0, false, "is silent"}));

// scenetiming0.txt still exists, but it belongs to sequence 0. Once sequence 2 has no timing,
// nothing named timing may be chosen for the published sequence 0.
TEST_F(ShowFolder, ASequenceWithoutTimingCarriesNoneOfAnother) {
  fs::remove(show / "data/scenetiming2.txt");
  const ShowFiles chosen = ChooseShowFiles(show, 2);
  ASSERT_EQ(chosen.Error, "");
  for (const ShowFile& f : chosen.Files) EXPECT_THAT(f.Source, ::testing::Not(HasSubstr("timing")));
}

struct MusicCase {
  const char* Label;
  const char* Name;
  // For a carried name, the source path the music is expected to resolve to after normalising the
  // sequence's text.
  const char* Carried;  // nullptr: refused
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.Label << ": '" << c.Name << "'"; }

class MusicName : public ShowFolder, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicName, IsCarriedOnlyInsideTheShowsFolder) {
  // secret.ogg really exists one level above the show folder, so the climbing names are refused
  // for where they lead and not because the file is missing.
  dir.Write("secret.ogg", "outside");
  dir.Write("show/data/sceneseq0.txt", Sequence(GetParam().Name));
  const ShowFiles chosen = ChooseShowFiles(show, 0);
  if (GetParam().Carried) {
    ASSERT_EQ(chosen.Error, "");
    // The music is always the last chosen file, so back() is the carried music.
    EXPECT_EQ(chosen.Files.back().Source, GetParam().Carried);
    return;
  }
  EXPECT_THAT(chosen.Error, AllOf(StartsWith((show / "data/sceneseq0.txt").string() + ", line " +
                                             std::to_string(kMusicLine) + ": the music file name '" +
                                             GetParam().Name + "' is refused: "),
                                  EndsWith("; a published show carries only files inside its folder")));
  // Publish must report exactly the chooser's error and create no site folder.
  const PublishOutcome run = Run(0, dir.path() / "site");
  EXPECT_EQ(run.Error, chosen.Error);
  EXPECT_FALSE(fs::exists(dir.path() / "site"));
}

// "." and a ".." that returns into data resolve back to data/a.ogg and are carried under that
// clean name. Absolute paths are refused even when they point into a show folder. "data/.." names
// the show folder itself and is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Names, MusicName,
    ::testing::Values(MusicCase{"Plain", "data/a.ogg", "data/a.ogg"},
                      MusicCase{"DotInside", "data/./a.ogg", "data/a.ogg"},
                      MusicCase{"ClimbsAndComesBack", "data/../data/a.ogg", "data/a.ogg"},
                      MusicCase{"Absolute", "/etc/passwd", nullptr},
                      MusicCase{"AbsoluteIntoTheShow", "/tmp/show/data/a.ogg", nullptr},
                      MusicCase{"Parent", "../secret.ogg", nullptr},
                      MusicCase{"ClimbsOutThroughASubfolder", "data/../../secret.ogg", nullptr},
                      MusicCase{"ClimbsFarOut", "data/x/../../../../etc/passwd", nullptr},
                      MusicCase{"TheFolderItself", "data/..", nullptr}),
    [](const auto& info) { return std::string(info.param.Label); });

struct MissingCase {
  const char* Label;
  int Seq;
  // A path relative to the show folder to delete before the run. An empty string deletes nothing,
  // as in the missing-sequence case.
  const char* Removed;
  const char* Message;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Label << ": sequence " << c.Seq; }

class MissingFile : public ShowFolder, public ::testing::WithParamInterface<MissingCase> {};

// A refused publish must produce its one error, no report, and nothing new next to the show and
// player.
TEST_P(MissingFile, IsOneMessageAndNoSite) {
  if (*GetParam().Removed) fs::remove(show / GetParam().Removed);
  const std::vector<std::string> before = Beside(dir.path());
  const PublishOutcome run = Run(GetParam().Seq, dir.path() / "site");
  EXPECT_THAT(run.Error, HasSubstr(GetParam().Message));
  EXPECT_EQ(run.Report, "");
  EXPECT_EQ(Beside(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFile,
    ::testing::Values(MissingCase{"Sequence", 7, "", "no sequence file 7 ("},
                      MissingCase{"Borders", 0, "data/sceneparamborders.txt", "no parameter borders file ("},
                      MissingCase{"Music", 2, "data/b.ogg", "line 8: no music file 'data/b.ogg' in "}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ShowFolder, ASequenceThatDoesNotReadIsRefusedWithTheReadersMessage) {
  dir.Write("show/data/sceneseq0.txt", "// header\ntitle\n// length\nlong\n");
  EXPECT_EQ(ChooseShowFiles(show, 0).Error,
            (show / "data/sceneseq0.txt").string() + ", line 4: 'long' is not an integer");
}

// Player files sit at the site's top level and the show sits under show/. sceneseq0 holds sequence
// 2's text, which names b.ogg.
TEST_F(ShowFolder, TheSiteHoldsThePlayerTheShowAndItsManifest) {
  const PublishOutcome run = Run(2, dir.path() / "site");
  ASSERT_EQ(run.Error, "");
  EXPECT_THAT(
      Listing(dir.path() / "site"),
      ElementsAre("extra/font.txt", "index.html", "rv3.js", "rv3.wasm", "show/data/b.ogg",
                  "show/data/scene0.txt", "show/data/scene1.txt", "show/data/scene2.txt",
                  "show/data/sceneparamborders.txt", "show/data/sceneseq0.txt", "show/data/scenetiming0.txt",
                  "show/data/texture0.bmp", "show/data/texture1.bmp", "show/manifest.json"));
  EXPECT_EQ(dir.Read("site/show/data/sceneseq0.txt"), Sequence("data/b.ogg"));
  EXPECT_EQ(dir.Read("site/index.html"), "player index.html");
  ShowManifest manifest;
  ASSERT_EQ(ParseShowManifest(dir.Read("site/show/manifest.json"), "manifest.json", manifest), "");
  EXPECT_EQ(manifest.Sequence, 0);
  // Each manifest entry pairs the published name with the source file's size, because the copy is
  // byte for byte.
  const auto file = [&](const char* published, const char* source) {
    return ManifestFile{published, fs::file_size(show / source)};
  };
  EXPECT_THAT(
      manifest.Files,
      ElementsAre(file("data/sceneparamborders.txt", "data/sceneparamborders.txt"),
                  file("data/scene0.txt", "data/scene0.txt"), file("data/scene1.txt", "data/scene1.txt"),
                  file("data/scene2.txt", "data/scene2.txt"), file("data/texture0.bmp", "data/texture0.bmp"),
                  file("data/texture1.bmp", "data/texture1.bmp"),
                  file("data/sceneseq0.txt", "data/sceneseq2.txt"),
                  file("data/scenetiming0.txt", "data/scenetiming2.txt"), file("data/b.ogg", "data/b.ogg")));
  // PlayerFiles lists only the player's own files, sorted, without the player's show/ subfolder.
  EXPECT_THAT(manifest.PlayerFiles, ElementsAre("extra/font.txt", "index.html", "rv3.js", "rv3.wasm"));
  EXPECT_THAT(run.Report, AllOf(HasSubstr("as the site's sequence 0"),
                                HasSubstr("python3 -m http.server -d " + (dir.path() / "site").string())));
  // Exactly these three entries show that no temporary folder is left beside the site.
  EXPECT_THAT(Beside(dir.path()), ElementsAre("player", "show", "site"));
}

TEST_F(ShowFolder, ASecondRunReplacesTheSiteItWroteBefore) {
  ASSERT_EQ(Run(2, dir.path() / "site").Error, "");
  // The trailing slash names the same folder. Since the earlier site is rv3's own, it is replaced
  // without --replace, and sequence 0 brings a.ogg in place of b.ogg.
  const PublishOutcome again = Run(0, dir.path() / "site/");
  ASSERT_EQ(again.Error, "");
  EXPECT_FALSE(fs::exists(dir.path() / "site/show/data/b.ogg"));
  EXPECT_EQ(dir.Read("site/show/data/sceneseq0.txt"), Sequence("data/a.ogg"));
  EXPECT_THAT(Beside(dir.path()), ElementsAre("player", "show", "site"));
}

TEST_F(ShowFolder, ASiteHoldingFilesRv3DidNotWriteIsRefusedWithTheirNames) {
  ASSERT_EQ(Run(2, dir.path() / "site").Error, "");
  dir.Write("site/about.html", "the author's page");
  dir.Write("site/show/data/notes.txt", "the author's notes");
  // An empty foreign folder counts as well and is named with a trailing slash in the message.
  fs::create_directories(dir.path() / "site/pictures");
  const std::vector<std::string> site = Listing(dir.path() / "site");
  const std::vector<std::string> before = Beside(dir.path());
  const PublishOutcome again = Run(0, dir.path() / "site");
  // Foreign entries are sorted and given as paths relative to the site, both at the top level and
  // nested inside show/.
  EXPECT_EQ(again.Error, (dir.path() / "site").string() +
                             " holds files rv3 --web did not write: about.html, pictures/, "
                             "show/data/notes.txt; move them out of it, or give --replace to replace the "
                             "folder and lose them");
  // The refused run must leave the old site, the foreign files and the folder's neighbours exactly
  // as they were.
  EXPECT_EQ(Listing(dir.path() / "site"), site);
  EXPECT_EQ(dir.Read("site/show/data/sceneseq0.txt"), Sequence("data/b.ogg"));
  EXPECT_EQ(Beside(dir.path()), before);

  // The same run with the replace flag set discards the foreign files and writes the new site.
  const PublishOutcome replaced = Publish({0, (dir.path() / "site").string(), true, {}}, show, {player});
  ASSERT_EQ(replaced.Error, "");
  EXPECT_FALSE(fs::exists(dir.path() / "site/about.html"));
  EXPECT_FALSE(fs::exists(dir.path() / "site/pictures"));
  EXPECT_EQ(dir.Read("site/show/data/sceneseq0.txt"), Sequence("data/a.ogg"));
}

TEST_F(ShowFolder, ManyFilesRv3DidNotWriteAreCounted) {
  ASSERT_EQ(Run(0, dir.path() / "site").Error, "");
  // Numbering from 10 keeps string order equal to number order. Ten names are shown and the
  // remaining two are counted.
  for (int i = 0; i < 12; ++i) dir.Write("site/page" + std::to_string(10 + i) + ".html", "a page");
  EXPECT_THAT(Run(0, dir.path() / "site").Error,
              HasSubstr("did not write: page10.html, page11.html, page12.html, page13.html, page14.html, "
                        "page15.html, page16.html, page17.html, page18.html, page19.html and 2 more; "));
}

TEST_F(ShowFolder, ASiteWrittenBeforeThePlayerWasListedIsReplaced) {
  for (const char* name : {"index.html", "rv3.js", "rv3.wasm", "show/data/old.txt"})
    dir.Write(std::string("site/") + name, "from before");
  // A manifest with no player list that still names its files is accepted as rv3's. The files it
  // lists, here old.txt, are cleared without --replace.
  dir.Write("site/show/manifest.json",
            "{\"format\": 1, \"sequence\": 0, \"files\": [{\"name\": \"data/old.txt\", \"size\": 11}]}\n");
  ASSERT_EQ(Run(0, dir.path() / "site").Error, "");
  EXPECT_FALSE(fs::exists(dir.path() / "site/show/data/old.txt"));
  EXPECT_EQ(dir.Read("site/index.html"), "player index.html");
}

TEST_F(ShowFolder, AFolderHoldingOnlyAPageIsNotTakenForASite) {
  dir.Write("mine/index.html", "the author's own page");
  // A lone index.html does not make a folder a site, and --replace does not override that.
  for (const bool replace : {false, true}) {
    const PublishOutcome run = Publish({0, (dir.path() / "mine").string(), replace, {}}, show, {player});
    EXPECT_THAT(run.Error, HasSubstr("is not empty and is not a site rv3 --web wrote")) << replace;
  }
  // A show/manifest.json that does not parse does not make the folder a site either. The folder's
  // two files stay untouched.
  dir.Write("mine/show/manifest.json", "not json");
  EXPECT_THAT(Run(0, dir.path() / "mine").Error, HasSubstr("is not empty and is not a site rv3 --web wrote"));
  EXPECT_THAT(Listing(dir.path() / "mine"), ElementsAre("index.html", "show/manifest.json"));
  EXPECT_EQ(dir.Read("mine/index.html"), "the author's own page");
}

TEST_F(ShowFolder, AnEmptyFolderIsFilledAndAnyOtherFolderIsLeftAsItWas) {
  // An existing but empty folder needs no --replace and is filled in place.
  fs::create_directories(dir.path() / "empty");
  EXPECT_EQ(Run(0, dir.path() / "empty").Error, "");
  EXPECT_TRUE(fs::exists(dir.path() / "empty/show/manifest.json"));

  dir.Write("mine/notes.txt", "keep me");
  EXPECT_THAT(Run(0, dir.path() / "mine").Error, HasSubstr("is not empty and is not a site rv3 --web wrote"));
  EXPECT_THAT(Listing(dir.path() / "mine"), ElementsAre("notes.txt"));
  // An existing plain file as the target is refused and its content kept.
  dir.Write("file", "a file");
  EXPECT_THAT(Run(0, dir.path() / "file").Error, HasSubstr("exists and is not a folder"));
  EXPECT_EQ(dir.Read("file"), "a file");
}

TEST_F(ShowFolder, ASiteInsideThePlayersFolderIsRefused) {
  // Both a folder inside the player's folder and the player's folder itself are refused, and
  // nothing is created there.
  EXPECT_THAT(Run(0, player / "site").Error, HasSubstr("is inside the web player's folder"));
  EXPECT_THAT(Run(0, player).Error, HasSubstr("is inside the web player's folder"));
  EXPECT_FALSE(fs::exists(player / "site"));
}

TEST_F(ShowFolder, AnUnwritablePlaceLeavesNothing) {
  dir.Write("file", "a file");
  const std::vector<std::string> before = Beside(dir.path());
  // In one case the parent is a file, in the other the parent does not exist. In both, the error
  // names the parent and nothing appears beside the show.
  for (const fs::path& out : {dir.path() / "file" / "site", dir.path() / "no" / "such" / "site"}) {
    const PublishOutcome run = Run(0, out);
    EXPECT_THAT(run.Error, HasSubstr("cannot write in " + out.parent_path().string())) << out;
  }
  EXPECT_EQ(Beside(dir.path()), before);
}

TEST_F(ShowFolder, AFileThatCannotBeCopiedLeavesNoHalfSite) {
  // The music is a folder now: chosen as a name, it fails to copy.
  std::vector<ShowFile> files = ChooseShowFiles(show, 0).Files;
  // The source "data" is a directory, so copying it as a file fails partway through a site that
  // already has other files copied.
  files.push_back({"data", "data/folder.ogg"});
  const std::vector<std::string> before = Beside(dir.path());
  // WriteSite is called directly because the chooser would never pick such a file. The check is
  // that the failed copy removes everything it began.
  const SiteWritten written = WriteSite({player, show, files, dir.path() / "site", false, {}, ""});
  EXPECT_THAT(written.Error, HasSubstr("cannot copy " + (show / "data").string()));
  EXPECT_EQ(Beside(dir.path()), before);
}

TEST_F(ShowFolder, WithoutAPlayerEveryPlaceLookedInIsNamed) {
  // Without rv3.wasm the folder no longer holds a full player, and the "none" folder does not
  // exist. Every folder searched is named in the order given.
  fs::remove(player / "rv3.wasm");
  const PublishOutcome run =
      Publish({0, (dir.path() / "site").string(), false, {}}, show, {player, dir.path() / "none"});
  EXPECT_EQ(run.Error, "no prebuilt web player (index.html, rv3.js, rv3.wasm) in " + player.string() + ", " +
                           (dir.path() / "none").string() +
                           "; in a source checkout, build it with: bash scripts/build_web.sh");
  EXPECT_FALSE(fs::exists(dir.path() / "site"));
}

// Sequence 2's recording in the show: takes 1 and 2 (sceneseq2.live.txt,
// sceneseq2.live.2.txt), of 1 and 2 events, over real borders; take 3 is
// written spoilt by the cases that want one.
class ShowWithTakes : public ShowFolder {
 protected:
  ShowWithTakes() {
    // Recordings are formatted against parameter borders, so the fixture's placeholder borders
    // file is replaced with a real one and parsed into `borders`.
    dir.Write("show/data/sceneparamborders.txt", BordersFile());
    ParseParamBorders(BordersFile(), "borders", 2, borders);
    for (int take : {1, 2}) {
      Recording r;
      for (int i = 0; i < take; ++i) {
        RecordedEvent e;
        // Take t holds t events at 100 ms, 200 ms and so on, loading presets 0 to t-1. Take 2's
        // two events therefore fall at 100 and 200 ms.
        e.Ms = 100u * uint32_t(i + 1);
        e.Action = {ControlVerb::LoadPreset, i};
        r.Events.push_back(e);
      }
      // Indexed by take number. Slot 0 stays unused, and take 3 is never written here.
      takeText[take] = FormatRecording(r, borders);
      dir.Write("show/" + RecordingFileName(2, take), takeText[take]);
    }
  }
  // Always publishes sequence 2 with --replace off, so only the live choice varies.
  PublishOutcome Run(RecordingChoice live) {
    return Publish({2, site().string(), false, live}, show, {player});
  }
  fs::path site() const { return dir.path() / "site"; }

  TScene1ParamBorders borders{};
  std::string takeText[3];
};

struct TakeCase {
  const char* Label;
  RecordingChoice Live;
  bool SpoiltTake2;  // take 2 gets a line that does not read
  // The take number also equals its event count, which the report check relies on.
  int Published;     // the take the site carries; 0: none
};

void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.Label; }

class PublishedTakeTest : public ShowWithTakes, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(PublishedTakeTest, TheChosenTakeIsCarriedAsSequenceZerosAndListed) {
  const TakeCase& c = GetParam();
  // Appending an unreadable line spoils take 2 while keeping its readable part unchanged.
  if (c.SpoiltTake2) dir.Write("show/" + RecordingFileName(2, 2), takeText[2] + "300 nonsense\r\n");
  const PublishOutcome run = Run(c.Live);
  ASSERT_EQ(run.Error, "");
  ShowManifest manifest;
  ASSERT_EQ(ParseShowManifest(dir.Read("site/show/manifest.json"), "manifest.json", manifest), "");
  // Whichever take is carried is published under sequence 0's single recording name.
  const std::string published = RecordingFileName(0);
  if (c.Published == 0) {
    EXPECT_EQ(manifest.Recording, "");
    EXPECT_FALSE(fs::exists(site() / "show" / published));
    return;
  }
  EXPECT_EQ(manifest.Recording, published);
  EXPECT_THAT(manifest.Files, ::testing::Contains(ManifestFile{published, takeText[c.Published].size()}));
  EXPECT_EQ(dir.Read("site/show/" + published), takeText[c.Published]);
  // Because take t has t events, the take number and the event count in the report are the same
  // number.
  EXPECT_THAT(run.Report, HasSubstr("take " + std::to_string(c.Published) + " of its recording (" +
                                    std::to_string(c.Published) + " events)"));
}

// A default choice carries the newest take, 2. An explicit take 1 is carried even while take 2 is
// spoilt, because the spoilt take is not read. With live off, no take is carried even if one is
// spoilt.
INSTANTIATE_TEST_SUITE_P(Choices, PublishedTakeTest,
                         ::testing::Values(TakeCase{"TheNewest", {}, false, 2},
                                           TakeCase{"AnOlderOnePicked", {true, 1}, false, 1},
                                           TakeCase{"ASpoiltOneNotPicked", {true, 1}, true, 1},
                                           TakeCase{"LiveOff", {false, {}}, false, 0},
                                           TakeCase{"LiveOffWithASpoiltOne", {false, {}}, true, 0}),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ShowWithTakes, WithoutARecordingTheShowGoesAlone) {
  // With both takes removed, sequence 2 has no recording, and the publish still succeeds without
  // one.
  for (int take : {1, 2}) fs::remove(show / RecordingFileName(2, take));
  ASSERT_EQ(Run({}).Error, "");
  ShowManifest manifest;
  ASSERT_EQ(ParseShowManifest(dir.Read("site/show/manifest.json"), "manifest.json", manifest), "");
  EXPECT_EQ(manifest.Recording, "");
}

// A take that does not read, or is not there, stops the publish with the
// reader's message, and nothing is written.
TEST_F(ShowWithTakes, ATakeThatDoesNotReadStopsThePublish) {
  // The appended text starts on the line after take 2's last newline, so its line number is the
  // newline count plus one.
  const int spoiltLine = int(std::count(takeText[2].begin(), takeText[2].end(), '\n')) + 1;
  dir.Write("show/" + RecordingFileName(2, 2), takeText[2] + "300 nonsense\r\n");
  const std::string spoilt = (show / RecordingFileName(2, 2)).string();
  // The default choice and an explicit take 2 both read the spoilt newest take. Take 3 was never
  // written. None of the three may leave a site behind.
  for (const auto& [live, error] : std::vector<std::pair<RecordingChoice, std::string>>{
           {{}, spoilt + ", line " + std::to_string(spoiltLine) + ": '300 nonsense'"},
           {{true, 2}, spoilt + ", line " + std::to_string(spoiltLine) + ": '300 nonsense'"},
           {{true, 3},
            "sequence 2 has no take 3 (" + (show / RecordingFileName(2, 3)).string() + " is missing)"}}) {
    const PublishOutcome run = Run(live);
    EXPECT_THAT(run.Error, StartsWith(error));
    EXPECT_FALSE(fs::exists(site()));
    EXPECT_THAT(Beside(dir.path()), ElementsAre("player", "show"));
  }
}

TEST(WebCommandLine, TakesASequenceAndAFolder) {
  const CommandLine ok = ParseCommandLine({"--web", "3", "site"});
  EXPECT_EQ(ok.Kind, Command::Web);
  EXPECT_EQ(ok.Error, "");
  EXPECT_EQ(ok.Web.Seq, 3);
  EXPECT_EQ(ok.Web.Folder, "site");
  EXPECT_FALSE(ok.Web.Replace);
  // By default the recording plays and no take is fixed, so the newest take is used.
  EXPECT_TRUE(ok.Web.Live.Play);
  EXPECT_FALSE(ok.Web.Live.Take);
  EXPECT_TRUE(ParseCommandLine({"--web", "3", "site", "--replace"}).Web.Replace);
  const CommandLine take = ParseCommandLine({"--web", "3", "site", "--take", "2", "--replace"});
  EXPECT_EQ(take.Error, "");
  EXPECT_TRUE(take.Web.Replace);
  EXPECT_EQ(take.Web.Live.Take, 2);
  EXPECT_FALSE(ParseCommandLine({"--web", "3", "site", "--live", "off"}).Web.Live.Play);
  // Unknown flags and stray extra arguments both produce this one usage message.
  const std::string usage = "--web takes N OUT_DIR [--replace] [--live off] [--take K] and nothing more";
  // Sequence numbers run 0 to 254 and takes 1 to 9999. --take conflicts with --live off, and --web
  // is accepted only as the first argument.
  for (const auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--web", "0"}, "--web needs N OUT_DIR"},
           {{"--web", "x", "site"}, "--web: N must be a sequence number 0 to 254"},
           {{"--web", "255", "site"}, "--web: N must be a sequence number 0 to 254"},
           {{"--web", "0", "site", "--size", "640x480"}, usage},
           {{"--web", "0", "site", "--replace", "x"}, usage},
           {{"--web", "0", "site", "--take", "0"}, "--take needs a take's number, 1 to 9999"},
           {{"--web", "0", "site", "--take"}, "--take needs a value"},
           {{"--web", "0", "site", "--live", "no"}, "--live is on or off"},
           {{"--web", "0", "site", "--live", "off", "--take", "2"},
            "--take picks a recording, but --live is off"},
           {{"--start", "--web", "0", "site"}, "--web must be the first argument"}})
    EXPECT_EQ(ParseCommandLine(args).Error, error) << args.size();
}

}  // namespace
}  // namespace rv3::testing
