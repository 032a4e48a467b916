// The band table the browser's reactions follow: read back bit for bit as
// written, and refused with the file and the reason when it is cut short,
// too long, of another version or measured on other music, so that a stale
// or broken table never moves the picture.
#include "scene/band_table_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>

#include "scene/data_file_names.h"

namespace rv3::testing {
namespace {

// The file name every refusal must begin with: ParseBandTable is handed it and puts it before ":
// byte " in its message.
constexpr const char* kFile = "data/sceneseq0.bands";
// The header is 64 bytes and each frame 21: four float levels in bytes 0 to 15, the loudness float
// in 16 to 19 and one byte of onset flags at 20, as the offsets the bad cases spoil show. So three
// frames take 64 + 3 × 21 = 127 bytes.
constexpr std::size_t kHeader = 64, kFrame = 21;

// Three frames whose levels have no short decimal form, every onset pattern
// the test needs, and a grid with bars that do not start on the first beat.
BandTable SmallTable() {
  BandTable t;
  // A hop with no exact short decimal form, so only a bit-exact write and read gives back the same
  // double.
  t.Bands.HopMs = 512.0 / 44.1;
  t.Bands.Frames.resize(3);
  t.Bands.Frames[0] = {{0.1f, 0.2f, 1.0f / 3.0f, 0.0f}, {true, false, false, true}, 0.7f};
  t.Bands.Frames[1] = {{1.0f, 0.0f, 0.5f, 0.25f}, {false, true, true, false}, 1.0f};
  t.Bands.Frames[2] = {{0.0f, 1e-7f, 0.999f, 0.3f}, {false, false, false, false}, 0.0f};
  // Tempo 127.9375, first beat at 412.125 ms (inside one beat of about 469 ms), found, 3 beats a
  // bar with bars starting on beat 2; each value sits in a header byte that a bad case below
  // spoils.
  t.Bars = {{127.9375, 412.125, true}, 3, 2};
  return t;
}

const std::string kMusic = "the music's bytes";
// Same length as kMusic, so only the hash half of the stamp can tell the two apart.
const std::string kOtherMusic = "other music bytes";  // the same length

TEST(BandTableFile, IsNamedBesideItsSequence) {
  EXPECT_EQ(BandTableFileName(0), "data/sceneseq0.bands");
  EXPECT_EQ(BandTableFileName(2, "show/data"), "show/data/sceneseq2.bands");
}

// FNV-1a's published values for "" and "a": a stamp made otherwise would not
// match a table another build of rv3 wrote.
TEST(BandTableFile, StampsTheMusicWithItsLengthAndFnv1aHash) {
  // With no bytes the hash keeps its starting value and the length is 0.
  EXPECT_EQ(StampOfMusic(""), (MusicFileStamp{0, 0xcbf29ce484222325ull}));
  EXPECT_EQ(StampOfMusic("a"), (MusicFileStamp{1, 0xaf63dc4c8601ec8cull}));
  EXPECT_NE(StampOfMusic(kMusic).Hash, StampOfMusic(kOtherMusic).Hash);
}

TEST(BandTableFile, ReadsBackTheExactValuesWritten) {
  const BandTable written = SmallTable();
  const std::string bytes = FormatBandTable(written, StampOfMusic(kMusic));
  // 64 + 3 × 21 = 127 bytes: nothing is written between or after the frames.
  EXPECT_EQ(bytes.size(), kHeader + 3 * kFrame);
  BandTable read;
  ASSERT_EQ(ParseBandTable(bytes, kFile, StampOfMusic(kMusic), read), "");
  EXPECT_EQ(read.Bands.HopMs, written.Bands.HopMs);
  EXPECT_EQ(read.Bars, written.Bars);
  ASSERT_EQ(read.Bands.Frames.size(), written.Bands.Frames.size());
  for (std::size_t k = 0; k < read.Bands.Frames.size(); ++k) {
    const beats::BandsFrame &a = read.Bands.Frames[k], &b = written.Bands.Frames[k];
    // Compared as bits, so even the sign of a zero level must survive the round trip.
    EXPECT_EQ(std::memcmp(a.Level.data(), b.Level.data(), sizeof a.Level), 0) << "frame " << k;
    EXPECT_EQ(a.Onset, b.Onset) << "frame " << k;
    EXPECT_EQ(a.Loudness, b.Loudness) << "frame " << k;
  }
}

TEST(BandTableFile, ReadsATableWithoutGridOrFrames) {
  BandTable none;
  none.Bands.HopMs = 10.0;
  // The target starts full, so the parse is seen to replace its frames and grid rather than add to
  // them.
  BandTable read = SmallTable();
  ASSERT_EQ(ParseBandTable(FormatBandTable(none, StampOfMusic(kMusic)), kFile, StampOfMusic(kMusic), read),
            "");
  EXPECT_TRUE(read.Bands.Frames.empty());
  EXPECT_FALSE(read.Bars.Grid.found);
}

// Writes v low byte first, four bytes from at, to patch the header's fields in place.
void SetU32(std::string& bytes, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
}
void SetFloat(std::string& bytes, std::size_t at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  SetU32(bytes, at, bits);
}
// The low 32 bits go first, then the high, so the double's bytes end up low byte first.
void SetDouble(std::string& bytes, std::size_t at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  SetU32(bytes, at, static_cast<uint32_t>(bits));
  SetU32(bytes, at + 4, static_cast<uint32_t>(bits >> 32));
}

struct BadCase {
  const char* Label;
  std::function<void(std::string&)> Spoil;  // applied to a good table of SmallTable()
  const char* Said;                         // in the message, after the file's name
  // The stamp handed to the parse; the bytes are always stamped with kMusic, so another value here
  // makes the two stamps differ.
  std::string Music = kMusic;               // the music in hand
};

// Lets gtest name each case by its label in its output.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.Label; }

class BadTable : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTable, IsRefusedWithTheFileAndTheReasonAndGivesNothing) {
  std::string bytes = FormatBandTable(SmallTable(), StampOfMusic(kMusic));
  GetParam().Spoil(bytes);
  // Starts full so a refusal is seen to leave it with no frames and no grid.
  BandTable read = SmallTable();
  const std::string said = ParseBandTable(bytes, kFile, StampOfMusic(GetParam().Music), read);
  // rfind at 0 checks a prefix: the message must open with the file name and a byte offset.
  EXPECT_EQ(said.rfind(std::string(kFile) + ": byte ", 0), 0u) << said;
  EXPECT_NE(said.find(GetParam().Said), std::string::npos) << said;
  EXPECT_TRUE(read.Bands.Frames.empty());
  EXPECT_FALSE(read.Bars.Grid.found);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Header offsets spoiled: 3 in the magic, 8 version, 12 band count, 32 hop, 40 tempo, 48 first
// beat, 56 found flag, 57 beats per bar, 58 bar start beat, 60 frame count. A level at byte 89 of
// frame 1 is reported at byte 85, that frame's start (64 + 21). Dropping one byte gives the 127
// versus 126 message.
INSTANTIATE_TEST_SUITE_P(
    BandTableFile, BadTable,
    ::testing::Values(
        BadCase{"empty", [](std::string& b) { b.clear(); }, "not a band table"},
        BadCase{"another format", [](std::string& b) { b[3] = 'X'; }, "not a band table"},
        BadCase{"cut inside the header", [](std::string& b) { b.resize(40); }, "cut short: 40 bytes"},
        BadCase{"cut inside the last frame", [](std::string& b) { b.pop_back(); },
                "cut short: 3 frames take 127 bytes, the file has 126"},
        BadCase{"a frame lost", [](std::string& b) { b.resize(b.size() - kFrame); }, "cut short"},
        BadCase{"too long", [](std::string& b) { b += '\0'; }, "too long"},
        BadCase{"frame count past the bytes", [](std::string& b) { SetU32(b, 60, 0xffffffffu); },
                "cut short"},
        BadCase{"a later version", [](std::string& b) { SetU32(b, 8, kBandTableVersion + 1); },
                "version 2, this player reads version 1"},
        BadCase{"other bands", [](std::string& b) { SetU32(b, 12, 5); }, "5 bands a frame"},
        BadCase{"other music of the same length", [](std::string&) {}, "measured on another music file",
                kOtherMusic},
        BadCase{"other music of another length", [](std::string&) {}, "measured on another music file",
                kMusic + "!"},
        BadCase{"no hop", [](std::string& b) { SetDouble(b, 32, 0.0); }, "hop"},
        BadCase{"a hop that is not a number", [](std::string& b) { SetDouble(b, 32, kNaN); }, "hop"},
        BadCase{"a tempo out of range", [](std::string& b) { SetDouble(b, 40, 1000.0); }, "tempo"},
        BadCase{"a first beat past the beat", [](std::string& b) { SetDouble(b, 48, 600.0); }, "first beat"},
        BadCase{"no beats in a bar", [](std::string& b) { b[57] = 0; }, "beats per bar"},
        BadCase{"a bar starting past the bar", [](std::string& b) { b[58] = 3; }, "bar's first beat"},
        BadCase{"a found flag of 2", [](std::string& b) { b[56] = 2; }, "found flag"},
        BadCase{"a level above 1", [](std::string& b) { SetFloat(b, kHeader + kFrame + 4, 1.5f); },
                "byte 85: a frame holds a level outside 0 to 1"},
        BadCase{"a negative loudness", [](std::string& b) { SetFloat(b, kHeader + 16, -0.5f); },
                "outside 0 to 1"},
        BadCase{"a level that is not a number",
                [](std::string& b) { SetFloat(b, kHeader, std::numeric_limits<float>::quiet_NaN()); },
                "outside 0 to 1"},
        BadCase{"a fifth band's onset", [](std::string& b) { b[kHeader + 2 * kFrame + 20] = 0x10; },
                "unknown onset flag"}));

}  // namespace
}  // namespace rv3::testing
