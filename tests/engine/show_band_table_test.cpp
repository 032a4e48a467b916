// The music as the browser has it for the reactions: the band table measured
// on the desktop, read only when it fits the music in hand; any other table
// leaves the reactions at rest and says so once, naming the file.
#include "engine/show_band_table.h"

#include <gmock/gmock.h>

#include <functional>
#include <ostream>

#include "scene/band_table_file.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

using ::testing::HasSubstr;

// The bytes written as data/music.ogg; a table's stamp is taken from these bytes by StampOfMusic,
// so a table stamped from any other text counts as measured on other music.
const std::string kMusic = "the show's music";

// Four frames with only frame 2 set; passing 0 writes zero level and loudness and a false onset
// there, which the silent case expects to be refused.
BandTable Table(float bass) {
  BandTable t;
  t.Bands.HopMs = 10.0;
  t.Bands.Frames.resize(4);
  t.Bands.Frames[2].Level[0] = bass;
  t.Bands.Frames[2].Loudness = bass;
  t.Bands.Frames[2].Onset[0] = bass > 0.0f;
  t.Bars = {{120.0, 100.0, true}, 4, 1};
  return t;
}

struct TableCase {
  const char* Label;
  // Each case fills data/ its own way before the read; the music file is always written first.
  std::function<void(const TempDir&)> Write;  // writes into data/ beside data/music.ogg
  // Null means the table must be read; otherwise text that the single logged line has to contain.
  const char* Notice;                         // nullptr: read
};

// Lets gtest print a case by its label, since TableCase holds a std::function that it cannot
// print.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.Label; }

class ShowBandTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ShowBandTable, IsFollowedOnlyWhenItFitsTheMusic) {
  TempDir dir;
  dir.Write("data/music.ogg", kMusic);
  GetParam().Write(dir);
  RecordingSink sink;
  const std::string folder = (dir.path() / "data").string();
  // Sequence 3, so the reader looks for the file that BandTableFileName(3, folder) names,
  // sceneseq3.bands beside the music.
  const ShowMusic music = ReadShowBandTable((dir.path() / "data/music.ogg").string(), 3, sink, folder);
  // Read: the four frames, frame 2's level and the bars come back as written, and only a
  // frame-count line is logged.
  if (!GetParam().Notice) {
    ASSERT_EQ(music.Bands.Frames.size(), 4u);
    EXPECT_EQ(music.Bands.Frames[2].Level[0], 0.75f);
    EXPECT_EQ(music.Bars, Table(0.75f).Bars);
    EXPECT_THAT(sink.lines, ::testing::ElementsAre(HasSubstr("sceneseq3.bands: 4 frames")));
    return;
  }
  // Refused: no frames, no bar grid, and exactly one line that names the file and gives the
  // reason.
  EXPECT_TRUE(music.Bands.Frames.empty());
  EXPECT_FALSE(music.Bars.Grid.found);
  ASSERT_EQ(sink.lines.size(), 1u) << "said once";
  EXPECT_THAT(sink.lines[0], HasSubstr("reactions rest at their values: "));
  EXPECT_THAT(sink.lines[0], HasSubstr(BandTableFileName(3, folder)));
  EXPECT_THAT(sink.lines[0], HasSubstr(GetParam().Notice));
}

void WriteTable(const TempDir& dir, const BandTable& table, const std::string& music) {
  // Stamps the table from the given music text; passing kMusic gives a table that fits.
  dir.Write("data/sceneseq3.bands", FormatBandTable(table, StampOfMusic(music)));
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, ShowBandTable,
    ::testing::Values(TableCase{"measured on this music",
                                [](const TempDir& d) { WriteTable(d, Table(0.75f), kMusic); }, nullptr},
                      TableCase{"none", [](const TempDir&) {}, "has no band table"},
                      TableCase{"of another sequence",
                                [](const TempDir& d) {
                                  // A table that fits but belongs to sequence 0, so the reader for
                                  // sequence 3 finds no file of its own.
                                  d.Write("data/sceneseq0.bands",
                                          FormatBandTable(Table(0.75f), StampOfMusic(kMusic)));
                                },
                                "has no band table"},
                      TableCase{"measured on other music",
                                [](const TempDir& d) { WriteTable(d, Table(0.75f), "the old music"); },
                                "measured on another music file"},
                      TableCase{"cut short",
                                [](const TempDir& d) {
                                  std::string bytes = FormatBandTable(Table(0.75f), StampOfMusic(kMusic));
                                  // Three bytes off the end of an otherwise matching table must be
                                  // reported as cut short, not as other music or silence.
                                  bytes.resize(bytes.size() - 3);
                                  d.Write("data/sceneseq3.bands", bytes);
                                },
                                "cut short"},
                      TableCase{"silent", [](const TempDir& d) { WriteTable(d, Table(0.0f), kMusic); },
                                "nothing but silence"}));

}  // namespace
}  // namespace rv3::testing
