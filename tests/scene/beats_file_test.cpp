// The beats file: written whole and read back to the same values; every
// wrong line named with its file, line number and text.
#include "scene/beats_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "core/errors.h"
#include "scene/data_file_names.h"
#include "scene/text_lines.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

// With no folder the file goes in data/; a given folder takes its place, with no data/ added.
TEST(BeatsFile, IsNamedBesideItsSequence) {
  EXPECT_EQ(BeatsFileName(0), "data/sceneseq0.beats.txt");
  EXPECT_EQ(BeatsFileName(3, "show"), "show/sceneseq3.beats.txt");
}

TEST(BeatsFile, WritesWholeAndReadsBackTheSameValues) {
  TempDir dir;
  const std::string file = (dir.path() / "sceneseq0.beats.txt").string();
  // Tempo 127.9375, first beat at 412.125 ms, 3 beats a bar with bars starting on beat 2.
  const BeatsFileValues values{{127.9375, 412.125, true}, 3, 2};
  ASSERT_EQ(WriteBeatsFile(file, values), 0);
  std::string text;
  ASSERT_EQ(ReadTextFile(file, text), 0);
  EXPECT_EQ(text.rfind("// ", 0), 0u) << "a comment header first";
  // Numbers are written with a decimal comma between CRLF line ends; both values have exact binary
  // forms, so they read back equal.
  EXPECT_NE(text.find("\r\n127,9375\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n412,125\r\n"), std::string::npos) << text;
  const BeatsFileValues back = ParseBeatsFile(text, file);
  EXPECT_EQ(back.Grid.bpm, values.Grid.bpm);
  EXPECT_EQ(back.Grid.firstBeatMs, values.Grid.firstBeatMs);
  EXPECT_TRUE(back.Grid.found);
  EXPECT_EQ(back.BeatsPerBar, values.BeatsPerBar);
  EXPECT_EQ(back.BarStartBeat, values.BarStartBeat);
  // The write goes through a ".saving" file beside the target, which is gone once it succeeds.
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
}

TEST(BeatsFile, AFailedWriteLeavesTheOldFileAsItWas) {
  TempDir dir;
  const std::string file = (dir.path() / "sceneseq0.beats.txt").string();
  ASSERT_EQ(WriteBeatsFile(file, {{128.0, 0.0, true}, 4, 0}), 0);
  std::string before;
  ASSERT_EQ(ReadTextFile(file, before), 0);
  // The temporary file's place is taken by a folder: the write cannot start.
  std::filesystem::create_directory(file + ".saving");
  // The write fails with a non-zero result and the old text stays whole.
  EXPECT_NE(WriteBeatsFile(file, {{90.0, 0.0, true}, 4, 0}), 0);
  std::string after;
  ASSERT_EQ(ReadTextFile(file, after), 0);
  EXPECT_EQ(after, before);
  // A missing parent folder also gives a non-zero result.
  EXPECT_NE(WriteBeatsFile((dir.path() / "no such folder" / "x.txt").string(), {{90.0, 0.0, true}, 4, 0}), 0);
}

// The tempi at both ends of the range are read as written.
TEST(BeatsFile, ReadsTheSlowestAndFastestTempo) {
  struct Tempo {
    const char* text;
    double bpm;
  };
  // Both 20 and 400 are accepted, with or without decimals.
  for (const Tempo& t :
       {Tempo{"20", 20.0}, Tempo{"20,0000", 20.0}, Tempo{"400", 400.0}, Tempo{"399,9999", 399.9999}}) {
    SCOPED_TRACE(t.text);
    // Five lines: a comment, the tempo, the first beat in ms, the beats per bar and the bar's
    // first beat.
    const BeatsFileValues v =
        ParseBeatsFile(Lines({"// beats", t.text, "0", "4", "0"}), "sceneseq0.beats.txt");
    EXPECT_DOUBLE_EQ(v.Grid.bpm, t.bpm);
  }
}

struct BadLine {
  const char* name;
  std::vector<std::string> lines;
  const char* message;
};
// Each line is printed quoted, so a failing case shows its whole input.
void PrintTo(const BadLine& b, std::ostream* os) {
  *os << b.name << ":";
  for (const std::string& line : b.lines) *os << " '" << line << "'";
}

class BeatsFileErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(BeatsFileErrors, NameTheFileTheLineAndItsText) {
  try {
    ParseBeatsFile(Lines(GetParam().lines), "data/sceneseq0.beats.txt");
    ADD_FAILURE() << "read without an error";
  } catch (const ConversionError& e) {
    // The whole message must match, from the file name through to any hint.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BeatsFileErrors,
    ::testing::Values(
        BadLine{"TempoNotANumber",
                {"// beats", "fast", "0", "4", "0"},
                "data/sceneseq0.beats.txt, line 2: 'fast' is not a number"},
        BadLine{
            "TempoWithAPoint",
            {"// beats", "// tempo", "128.5", "0", "4", "0"},
            "data/sceneseq0.beats.txt, line 3: '128.5' is not a number: numbers use a decimal comma, 128,5"},
        BadLine{"TempoTooFast",
                {"// beats", "500", "0", "4", "0"},
                "data/sceneseq0.beats.txt, line 2: '500' is not a tempo from 20 to 400 beats per minute"},
        BadLine{
            "TempoJustTooFast",
            {"// beats", "400,0001", "0", "4", "0"},
            "data/sceneseq0.beats.txt, line 2: '400,0001' is not a tempo from 20 to 400 beats per minute"},
        BadLine{"TempoTooSlow",
                {"// beats", "10", "0", "4", "0"},
                "data/sceneseq0.beats.txt, line 2: '10' is not a tempo from 20 to 400 beats per minute"},
        BadLine{"TempoJustTooSlow",
                {"// beats", "19,9999", "0", "4", "0"},
                "data/sceneseq0.beats.txt, line 2: '19,9999' is not a tempo from 20 to 400 beats per minute"},
        BadLine{"FirstBeatPastOneBeat",
                {"// beats", "128", "// first", "468,75", "4", "0"},
                "data/sceneseq0.beats.txt, line 4: '468,75' is not within the first beat (0 to 468,750 ms at "
                "this tempo)"},
        BadLine{
            "FirstBeatNegative",
            {"// beats", "128", "-1", "4", "0"},
            "data/sceneseq0.beats.txt, line 3: '-1' is not within the first beat (0 to 468,750 ms at this "
            "tempo)"},
        BadLine{"NoBeatsInABar",
                {"// beats", "128", "0", "0", "0"},
                "data/sceneseq0.beats.txt, line 4: '0' is not between 1 and 16"},
        BadLine{"BarStartPastTheBar",
                {"// beats", "128", "0", "3", "// bar start", "3"},
                "data/sceneseq0.beats.txt, line 6: '3' is not between 0 and 2"},
        BadLine{
            "CutShort", {"// beats", "128", "0"}, "data/sceneseq0.beats.txt, line 4: '' is not an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rv3::testing
