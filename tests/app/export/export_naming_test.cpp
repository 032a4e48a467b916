// The export's arithmetic and names: frame times on the millisecond clock,
// frame counts of a range, the kind of file OUT asks for, the names of a PNG
// sequence, and the progress and summary lines.
#include <gmock/gmock.h>

#include "app/export/export_progress.h"
#include "app/export/media_writer.h"
#include "app/export/run_export.h"

namespace rv3::testing {
namespace {

using ::testing::HasSubstr;

// The frame time is the start plus n * 1000 / fps, rounded, so 1 * 1000 / 60 = 16.67 gives 17.
TEST(ExportClock, FrameTimesAreRoundedToTheMillisecond) {
  EXPECT_EQ(ExportFrameTime(0, 60, 0), 0u);
  EXPECT_EQ(ExportFrameTime(0, 60, 1), 17u);  // 16.67
  EXPECT_EQ(ExportFrameTime(0, 60, 2), 33u);  // 33.33
  EXPECT_EQ(ExportFrameTime(0, 60, 3), 50u);
  // 1000 + 5 * 1000 / 25 = 1200.
  EXPECT_EQ(ExportFrameTime(1000, 25, 5), 1200u);
  // 90000 * 1000 / 30 is exactly 3000000. Adding a rounded 33 ms per frame would instead end at
  // 2970000.
  EXPECT_EQ(ExportFrameTime(0, 30, 90000), 3000000u);  // no drift over long shows
  EXPECT_EQ(ExportFrameTime(0, 24, 1), 42u);           // 41.67
}

// Only frames whose time is strictly before the end are counted.
TEST(ExportClock, AFrameCountCoversTheFramesBeforeTheEnd) {
  EXPECT_EQ(ExportFrameCount(0, 1000, 25), 25);
  EXPECT_EQ(ExportFrameCount(0, 75000, 60), 4500);
  // At 25 fps frames fall every 40 ms from 200, so an end of 280 excludes the frame at 280 and an
  // end of 281 includes it.
  EXPECT_EQ(ExportFrameCount(200, 280, 25), 2);  // 200, 240
  EXPECT_EQ(ExportFrameCount(200, 281, 25), 3);  // and 280
  EXPECT_EQ(ExportFrameCount(0, 1, 60), 1);
  EXPECT_EQ(ExportFrameCount(0, 17, 60), 1);  // 17 is frame 1's time, the end is not exported
  // Pieces that meet end to end together give the whole.
  EXPECT_EQ(ExportFrameCount(0, 30000, 60) + ExportFrameCount(30000, 75000, 60),
            ExportFrameCount(0, 75000, 60));
}

// name becomes the test's name. An empty kind means the file name must be refused.
struct NameCase {
  const char* name;
  std::string file;
  std::optional<OutputKind> kind;
};

// Lets a failing case print its name and file instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name << ": '" << c.file << "'"; }

class OutputName : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputName, ChoosesTheWriter) {
  std::string error;
  EXPECT_EQ(OutputKindOf(GetParam().file, error), GetParam().kind) << error;
  if (!GetParam().kind) {
    // A refusal must name the file it refused.
    EXPECT_THAT(error, HasSubstr(GetParam().file));
  }
}

// Endings are matched whatever their case. A PNG name needs exactly one integer field, so "%s",
// two fields or none are refused. A dot in a folder name does not count as the ending.
INSTANTIATE_TEST_SUITE_P(Cases, OutputName,
                         ::testing::Values(NameCase{"Mp4", "show.mp4", OutputKind::Mp4},
                                           NameCase{"MkvInFolder", "out/show.mkv", OutputKind::Matroska},
                                           NameCase{"MkvMixedCase", "show.Mkv", OutputKind::Matroska},
                                           NameCase{"MovUpperCase", "SHOW.MOV", OutputKind::QuickTime},
                                           NameCase{"MovMixedCase", "show.mOv", OutputKind::QuickTime},
                                           NameCase{"Mp4UpperCase", "show.MP4", OutputKind::Mp4},
                                           NameCase{"Webm", "show.webm", OutputKind::WebM},
                                           NameCase{"WebmMixedCase", "show.WebM", OutputKind::WebM},
                                           NameCase{"PngPattern", "frames/%05d.png", OutputKind::PngSequence},
                                           NameCase{"PngPlainNumber", "f%d.png", OutputKind::PngSequence},
                                           NameCase{"PngUpperCase", "f%d.PNG", OutputKind::PngSequence},
                                           NameCase{"PngWithoutNumber", "frame.png", std::nullopt},
                                           NameCase{"PngTwoNumbers", "%d-%d.png", std::nullopt},
                                           NameCase{"PngStringField", "%s.png", std::nullopt},
                                           NameCase{"Avi", "show.avi", std::nullopt},
                                           NameCase{"NoEnding", "show", std::nullopt},
                                           NameCase{"DotInFolderOnly", "v.mp4/show", std::nullopt}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(OutputName, FrameNamesPutTheNumberInItsField) {
  EXPECT_EQ(FrameFileName("frames/%05d.png", 42), "frames/00042.png");
  EXPECT_EQ(FrameFileName("f%d.png", 7), "f7.png");
  // "%%" becomes a single "%" and the number is padded to three digits.
  EXPECT_EQ(FrameFileName("100%%-%03d.png", 7), "100%-007.png");
  // A field narrower than the number widens rather than cutting digits.
  EXPECT_EQ(FrameFileName("%02d.png", 123), "123.png");
}

TEST(ExportProgress, LinesSayWhereTheExportIsAndHowFast) {
  // 300 of 1200 frames at 60 fps in 2.5 s: 120 frames/s, 2x real time, 7.5 s left.
  const std::string line = ExportProgress::Line(300, 1200, 60, 2.5);
  EXPECT_THAT(line, HasSubstr(" 25%"));
  EXPECT_THAT(line, HasSubstr("frame 300 of 1200"));
  EXPECT_THAT(line, HasSubstr("120.0 fps"));
  EXPECT_THAT(line, HasSubstr("2.00x real time"));
  EXPECT_THAT(line, HasSubstr("0:08 left"));
  // 1200 frames at 60 fps are 20 s of show made in 10 s, which is 2.00x. 2500000 bytes are shown
  // as 2.5 MB, so a megabyte here is a million bytes.
  const std::string summary = ExportProgress::Summary(1200, 60, 10.0, "show.mp4", 2500000);
  EXPECT_THAT(summary, HasSubstr("1200 frames in 10.0 s (2.00x real time), show.mp4: 2.5 MB"));
}

}  // namespace
}  // namespace rv3::testing
