// Saving the show's entries into a sequence file: only the edited numbers
// change, an added or deleted entry writes or cuts its block in the file's
// style; every other line, comment, blank and line end stays byte for byte,
// and the file reads back to the same entries.
#include "scene/sequence_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/errors.h"
#include "scene/sequence_file.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

// Comments, a title, separators that say things, a number with leading blanks,
// a hexadecimal number, CR LF line ends and a last line without one.
const std::string kFixture =
    "// a hand-written show\r\n"
    "//   with odd spacing\r\n"
    "  the title  \r\n"
    "// length\r\n"
    "20000\r\n"
    "// ratio\r\n"
    "8,0\r\n"
    "// music\r\n"
    "music.ogg   \r\n"
    "~~ entries\r\n"
    "0\r\n"
    "   1000\r\n"
    "5000\r\n"
    "1,0000\r\n"
    "-20\r\n"
    "0\r\n"
    "1,0\r\n"
    "1,0\r\n"
    "~~~~ first: keep me exactly\r\n"
    "2\r\n"
    "$1F4\r\n"
    "9000\r\n"
    "0,5\r\n"
    "0\r\n"
    "3\r\n"
    "250\r\n"
    "40\r\n"
    "~~~~ second";

SceneSeqFile Parse(const std::string& text) {
  SceneSeqFile file;
  ParseSceneSeq(
      text, "sceneseq0.txt", [](const std::string&) {}, [](const std::string&) { return true; }, file);
  return file;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end + 1 - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return lines;
}

TEST(SequenceSaveTest, OnlyTheEditedNumbersChangeAndTheFileReadsBackTheSame) {
  std::vector<TScene1SeqEntry> entries = Parse(kFixture).Entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(WithSequenceEntries(kFixture, "sceneseq0.txt", entries), kFixture);  // nothing edited

  entries[0].WindowStart = 1500;  // "   1000" keeps its blanks
  entries[1].WindowStart = 600;   // "$1F4" becomes decimal
  entries[1].WindowEnd = 12345;
  const std::string saved = WithSequenceEntries(kFixture, "sceneseq0.txt", entries);

  const std::vector<std::string> before = LinesOf(kFixture), after = LinesOf(saved);
  ASSERT_EQ(before.size(), after.size());
  const std::map<size_t, std::string> edited = {{11, "   1500\r\n"}, {20, "600\r\n"}, {21, "12345\r\n"}};
  for (size_t i = 0; i < before.size(); ++i) {
    if (edited.count(i))
      EXPECT_EQ(after[i], edited.at(i)) << "line " << i + 1;
    else
      EXPECT_EQ(after[i], before[i]) << "line " << i + 1 << " was not edited";
  }
  const SceneSeqFile back = Parse(saved);
  ASSERT_EQ(back.Entries.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.Entries[i].WindowStart, entries[i].WindowStart);
    EXPECT_EQ(back.Entries[i].WindowEnd, entries[i].WindowEnd);
    EXPECT_EQ(back.Entries[i].TimeOffset, entries[i].TimeOffset);
    EXPECT_EQ(back.Entries[i].ModAmp, entries[i].ModAmp);
  }
}

TEST(SequenceSaveTest, LinuxLineEndsStayLinuxLineEnds) {
  std::string text = kFixture;
  for (size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
  std::vector<TScene1SeqEntry> entries = Parse(text).Entries;
  entries[0].WindowEnd = 7000;
  const std::string saved = WithSequenceEntries(text, "f", entries);
  EXPECT_EQ(saved.find('\r'), std::string::npos);
  EXPECT_NE(saved.find("\n7000\n1,0000\n"), std::string::npos);
  EXPECT_EQ(saved.size(), text.size());
}

TEST(SequenceSaveTest, AFileWithFewerEntriesThanTheShowIsRefusedAndLeftAlone) {
  testing::TempDir dir;
  const std::string file = dir.Write("data/sceneseq0.txt", kFixture).string();
  std::vector<TScene1SeqEntry> entries = Parse(kFixture).Entries;
  entries.push_back(entries[0]);
  entries[0].WindowStart = 1;
  try {
    SaveEntryWindows(file, entries);
    FAIL() << "saved entries the file has no place for";
  } catch (const SequenceSaveError& e) {
    EXPECT_NE(std::string(e.what()).find(file + ", line "), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Read("data/sceneseq0.txt"), kFixture);
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
}

TEST(SequenceSaveTest, AShowThatWouldNotLoadIsRefusedAndTheFileLeftAlone) {
  testing::TempDir dir;
  const std::string file = dir.Write("data/sceneseq0.txt", kFixture).string();
  const std::vector<TScene1SeqEntry> one = Parse(kFixture).Entries;
  for (const std::vector<TScene1SeqEntry>& entries :
       {std::vector<TScene1SeqEntry>{}, std::vector<TScene1SeqEntry>(256, one[0])}) {
    try {
      SaveSequenceEntries(file, entries);
      FAIL() << "saved " << entries.size() << " entries";
    } catch (const SequenceSaveError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file + ": ", 0), 0u) << e.what();
    }
    EXPECT_EQ(dir.Read("data/sceneseq0.txt"), kFixture);
    EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
  }
}

// The fixture's parts: what precedes the entries, and its two blocks.
const std::string kHead = kFixture.substr(0, kFixture.find("~~ entries\r\n") + 12);
const std::string kFirst =
    "0\r\n   1000\r\n5000\r\n1,0000\r\n-20\r\n0\r\n1,0\r\n1,0\r\n~~~~ first: keep me exactly\r\n";
const std::string kSecond = "2\r\n$1F4\r\n9000\r\n0,5\r\n0\r\n3\r\n250\r\n40\r\n~~~~ second";

TScene1SeqEntry Entry(uint8_t preset, uint32_t start, uint32_t end, float factor, int32_t offset, uint8_t mod,
                      float freq, float amp) {
  return {preset, start, end, factor, offset, mod, freq, amp};
}

struct BlockEdit {
  const char* name;
  std::vector<TScene1SeqEntry> entries;  // what the show holds; A and B are the fixture's
  std::string expected;
};

void PrintTo(const BlockEdit& c, std::ostream* os) { *os << c.name; }

class SequenceBlocks : public ::testing::TestWithParam<BlockEdit> {};

// An entry added, duplicated or deleted writes or cuts its block in the
// file's own style; every other block keeps every byte.
TEST_P(SequenceBlocks, AreWrittenOrCutAndEveryOtherByteStays) {
  ASSERT_EQ(kHead + kFirst + kSecond, kFixture);
  const std::string saved = WithSequenceEntries(kFixture, "sceneseq0.txt", GetParam().entries);
  EXPECT_EQ(saved, GetParam().expected);
  const SceneSeqFile back = Parse(saved);
  ASSERT_EQ(back.Entries.size(), GetParam().entries.size());
  for (size_t i = 0; i < back.Entries.size(); ++i) {
    const TScene1SeqEntry &a = back.Entries[i], &b = GetParam().entries[i];
    EXPECT_TRUE(a.PresetIndex == b.PresetIndex && a.WindowStart == b.WindowStart &&
                a.WindowEnd == b.WindowEnd && a.TimeFactor == b.TimeFactor && a.TimeOffset == b.TimeOffset &&
                a.TimeMod == b.TimeMod && a.ModFreq == b.ModFreq && a.ModAmp == b.ModAmp)
        << "entry " << i;
  }
}

const TScene1SeqEntry kA = Entry(0, 1000, 5000, 1, -20, 0, 1, 1);
const TScene1SeqEntry kB = Entry(2, 500, 9000, 0.5f, 0, 3, 250, 40);

INSTANTIATE_TEST_SUITE_P(
    Edits, SequenceBlocks,
    ::testing::Values(
        BlockEdit{"DeleteTheFirst", {kB}, kHead + kSecond}, BlockEdit{"DeleteTheLast", {kA}, kHead + kFirst},
        // A duplicate copies its original's lines, blanks and separator.
        BlockEdit{"DuplicateTheFirst",
                  {kA, Entry(0, 5001, 9001, 1, -20, 0, 1, 1), kB},
                  kHead + kFirst +
                      "0\r\n   5001\r\n9001\r\n1,0000\r\n-20\r\n0\r\n1,0\r\n1,0\r\n~~~~ first: keep me "
                      "exactly\r\n" +
                      kSecond},
        // After a last line without a line end, the file's line end comes first.
        BlockEdit{"DuplicateTheLast",
                  {kA, kB, Entry(2, 9001, 13000, 0.5f, 0, 3, 250, 40)},
                  kHead + kFirst + kSecond +
                      "\r\n2\r\n9001\r\n13000\r\n0,5\r\n0\r\n3\r\n250\r\n40\r\n~~~~ second\r\n"},
        // A new entry takes the style of the block most like it (the first:
        // the same factor and modulation): its blanks, the decimals it
        // writes, and the separator's first word only.
        BlockEdit{"AddAtTheEnd",
                  {kA, kB, Entry(1, 12000, 16000, 1, 0, 0, 0, 0.25f)},
                  kHead + kFirst + kSecond +
                      "\r\n1\r\n   12000\r\n16000\r\n1,0000\r\n0\r\n0\r\n0,0\r\n0,25\r\n~~~~\r\n"},
        BlockEdit{"AddFirstDeleteTheLast",
                  {Entry(1, 0, 100, 1, -20, 0, 1, 1), kA},
                  kHead + "1\r\n   0\r\n100\r\n1,0000\r\n-20\r\n0\r\n1,0\r\n1,0\r\n~~~~\r\n" + kFirst},
        BlockEdit{"MoveOneDeleteTheOther",
                  {Entry(0, 2000, 6000, 1, -20, 0, 1, 1)},
                  kHead + "0\r\n   2000\r\n6000\r\n1,0000\r\n-20\r\n0\r\n1,0\r\n1,0\r\n~~~~ first: keep me "
                          "exactly\r\n"},
        BlockEdit{"DeleteBothAddTwo",
                  {Entry(5, 10, 20, 2, 7, 1, 0.001f, 3), Entry(6, 30, 40, 0.5f, 0, 3, 250, 41)},
                  kHead + "5\r\n10\r\n20\r\n2,0\r\n7\r\n1\r\n0,001\r\n3\r\n~~~~\r\n" +
                      "6\r\n30\r\n40\r\n0,5\r\n0\r\n3\r\n250\r\n41\r\n~~~~\r\n"}),
    [](const ::testing::TestParamInfo<BlockEdit>& info) { return info.param.name; });

TEST(SequenceSaveTest, AWindowLineThatIsNoLongerANumberNamesItsLine) {
  std::string text = kFixture;
  text.replace(text.find("9000"), 4, "nine");
  std::vector<TScene1SeqEntry> entries = Parse(kFixture).Entries;
  try {
    WithSequenceEntries(text, "seq.txt", entries);
    FAIL() << "wrote over a line that was not a number";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.Line, 22);
    EXPECT_EQ(e.Text, "nine");
  }
}

TEST(SequenceSaveTest, SaveReplacesTheFileWhole) {
  testing::TempDir dir;
  const std::string file = dir.Write("data/sceneseq0.txt", kFixture).string();
  std::vector<TScene1SeqEntry> entries = Parse(kFixture).Entries;
  entries[1].WindowEnd = 15000;
  SaveSequenceEntries(file, entries);
  const std::string saved = dir.Read("data/sceneseq0.txt");
  EXPECT_EQ(Parse(saved).Entries[1].WindowEnd, 15000u);
  EXPECT_EQ(saved.size(), kFixture.size() + 1);
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
}

}  // namespace
}  // namespace rv3
