// Saving edited entry windows into a sequence file: only the edited numbers
// change; every other line, comment, blank and line end stays byte for byte,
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
  EXPECT_EQ(WithEntryWindows(kFixture, "sceneseq0.txt", entries), kFixture);  // nothing edited

  entries[0].WindowStart = 1500;  // "   1000" keeps its blanks
  entries[1].WindowStart = 600;   // "$1F4" becomes decimal
  entries[1].WindowEnd = 12345;
  const std::string saved = WithEntryWindows(kFixture, "sceneseq0.txt", entries);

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
  const std::string saved = WithEntryWindows(text, "f", entries);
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

TEST(SequenceSaveTest, AWindowLineThatIsNoLongerANumberNamesItsLine) {
  std::string text = kFixture;
  text.replace(text.find("9000"), 4, "nine");
  std::vector<TScene1SeqEntry> entries = Parse(kFixture).Entries;
  try {
    WithEntryWindows(text, "seq.txt", entries);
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
  SaveEntryWindows(file, entries);
  const std::string saved = dir.Read("data/sceneseq0.txt");
  EXPECT_EQ(Parse(saved).Entries[1].WindowEnd, 15000u);
  EXPECT_EQ(saved.size(), kFixture.size() + 1);
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
}

}  // namespace
}  // namespace rv3
