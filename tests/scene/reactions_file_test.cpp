// The reactions side file: written whole and read back to the same
// reactions, read in the data files' own style, every wrong line named with
// its file, line number and text, and a missing file read as no reactions.
#include "scene/reactions_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "scene/borders_file.h"
#include "scene/text_lines.h"
#include "support/log_file.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

// Borders whose labels are those of the bundled borders file for the first
// parameters, and "sing parameter N" for the rest.
TScene1ParamBorders SomeBorders() {
  TScene1ParamBorders borders;
  // Every parameter gets a distinct label so each reaction can be written and found by label;
  // parameters 0 and 4 then take the labels the tests write by hand.
  for (int p = 0; p < kParamCount; ++p)
    borders[static_cast<std::size_t>(p)].Label = "sing parameter " + std::to_string(p);
  borders[0].Label = "byte clear colour red";
  borders[4].Label = "sing shape param 1";
  return borders;
}

TEST(ReactionsFile, IsNamedBesideItsPreset) {
  // Without a folder argument the name lies in data; the second argument replaces that folder.
  EXPECT_EQ(ReactionsFileName(3), "data/scene3.react.txt");
  EXPECT_EQ(ReactionsFileName(0, "show"), "show/scene0.react.txt");
}

TEST(ReactionsFile, WritesWholeAndReadsBackTheSameReactions) {
  TempDir dir;
  const std::string file = (dir.path() / "scene3.react.txt").string();
  const TScene1ParamBorders borders = SomeBorders();
  std::vector<Reaction> reactions;
  // One reaction per source, alternating between parameter 0 and parameter 4 + s, with the numbers
  // varied by s so every reaction differs.
  for (int s = 0; s < kReactionSourceCount; ++s)
    reactions.push_back(
        {s % 2 == 0 ? 0 : 4 + s, static_cast<ReactionSource>(s), -12.5f + s, 2.5f * s, 1000.125f});
  ASSERT_EQ(WriteReactionsFile(file, reactions, borders), 0);
  std::string text;
  ASSERT_EQ(ReadTextFile(file, text), 0);
  EXPECT_EQ(text.rfind("// ", 0), 0u) << "a comment header first";
  // The first reaction's block: parameter label, source name, three numbers in shortest form with
  // a decimal comma, then a five-dash separator, each line ending in CR LF.
  EXPECT_NE(text.find("\r\nbyte clear colour red\r\nbass\r\n-12,5\r\n0\r\n1000,125\r\n-----\r\n"),
            std::string::npos)
      << text;
  // Sources are written as words with blanks between them.
  EXPECT_NE(text.find("\r\nlow mid onset\r\n"), std::string::npos) << text;
  std::vector<Reaction> back;
  ASSERT_EQ(ReadReactionsFile(file, borders, back), 0);
  EXPECT_EQ(back, reactions);
  // No file with the .saving suffix may be left beside the written one.
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
}

TEST(ReactionsFile, ReadsCommentsAnywhereAndLineFeedsAlone) {
  const std::string text =
      Lines({"// reactions of preset 3", "byte clear colour red", "bass", "// how much", "200,0", "5", "120",
             "-----", "sing shape param 1", "bar", "-0,25", "0", "0", "-----  ", "// nothing after"},
            "\n");
  const std::vector<Reaction> want{{0, ReactionSource::Bass, 200.0f, 5.0f, 120.0f},
                                   {4, ReactionSource::Bar, -0.25f, 0.0f, 0.0f}};
  EXPECT_EQ(ParseReactionsFile(text, "scene3.react.txt", SomeBorders()), want);
  // A file holding only comments reads as no reactions.
  EXPECT_TRUE(ParseReactionsFile("// none yet\r\n", "scene3.react.txt", SomeBorders()).empty());
}

TEST(ReactionsFile, NamesParametersByTheBundledBordersFilesLabels) {
  TScene1ParamBorders borders;
  // Labels come from the bundled borders file, so the reactions name its real parameters, down to
  // the last one.
  ParseParamBorders(ReadWhole(std::filesystem::path(RV3_SOURCE_DIR) / "data" / "sceneparamborders.txt"),
                    "sceneparamborders.txt", 6, borders);
  const std::string text = Lines({"// reactions of preset 3", "byte clear colour red", "bass", "200,0", "5",
                                  "120", "-----", borders[93].Label, "high onset", "1", "0", "250", "-----"});
  const std::vector<Reaction> want{{0, ReactionSource::Bass, 200.0f, 5.0f, 120.0f},
                                   {93, ReactionSource::HighOnset, 1.0f, 0.0f, 250.0f}};
  const std::vector<Reaction> read = ParseReactionsFile(text, "scene3.react.txt", borders);
  EXPECT_EQ(read, want);
  // Formatting what was read and parsing it again must give the same reactions.
  EXPECT_EQ(ParseReactionsFile(FormatReactionsFile(read, borders), "scene3.react.txt", borders), want);
}

TEST(ReactionsFile, AMissingFileIsNoReactionsAndAnUnreadableOneAnError) {
  TempDir dir;
  // Starts with one entry to show that both reads clear the vector: the missing file returning 0,
  // the folder a non-zero code.
  std::vector<Reaction> reactions{{}};
  EXPECT_EQ(ReadReactionsFile((dir.path() / "scene9.react.txt").string(), SomeBorders(), reactions), 0);
  EXPECT_TRUE(reactions.empty());
  const std::filesystem::path folder = dir.path() / "scene8.react.txt";
  std::filesystem::create_directory(folder);
  reactions = {{}};
  EXPECT_NE(ReadReactionsFile(folder.string(), SomeBorders(), reactions), 0);
  EXPECT_TRUE(reactions.empty());
}

TEST(ReactionsFile, NamesEveryWrongLineWithFileLineAndText) {
  struct Case {
    std::vector<std::string> lines;
    int line;
    std::string text, problem;
  };
  const std::vector<std::string> good{"byte clear colour red", "bass", "1", "5", "120", "-----"};
  // Copies the good block with the line at the given index replaced.
  const auto with = [&good](std::size_t at, const std::string& text) {
    std::vector<std::string> lines = good;
    lines[at] = text;
    return lines;
  };
  // Lines are 1-based: label 1, source 2, number 3, times 4 and 5, separator 6. Labels and sources
  // must match exactly, case included; a missing line is named with empty text at its number, and
  // a blank line after a separator is read as a label.
  const Case cases[] = {
      {with(0, "byte clear colour rot"), 1, "byte clear colour rot", "is not the label of a parameter"},
      {with(0, "Byte clear colour red"), 1, "Byte clear colour red", "is not the label of a parameter"},
      {with(1, "kick"), 2, "kick", "is not a source (bass, low mid, high mid, high, loudness, bass onset"},
      {with(1, "Bass"), 2, "Bass", "is not a source"},
      {with(2, "2.5"), 3, "2.5", "is not a number: numbers use a decimal comma, 2,5"},
      {with(2, "much"), 3, "much", "is not a number"},
      {with(3, "-1"), 4, "-1", "is not a time from 0 to 60000 ms"},
      {with(4, "60001"), 5, "60001", "is not a time from 0 to 60000 ms"},
      {with(4, "1e40"), 5, "1e40", "is not a number"},
      {with(5, "----"), 6, "----", "is not the end of a reaction (-----)"},
      {{"byte clear colour red", "bass", "1", "5"}, 5, "", "is not a number"},
      {{"byte clear colour red", "bass", "1", "5", "120"}, 6, "", "is not the end of a reaction"},
      {{"byte clear colour red", "bass", "1", "5", "120", "-----", "", "bass"},
       7,
       "",
       "is not the label of a parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseReactionsFile(Lines(c.lines), "data/scene3.react.txt", SomeBorders());
      ADD_FAILURE() << "read without an error";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.File, "data/scene3.react.txt");
      EXPECT_EQ(e.Line, c.line);
      EXPECT_EQ(e.Text, c.text);
      // The message must say what is wrong, not only where.
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace rv3::testing
