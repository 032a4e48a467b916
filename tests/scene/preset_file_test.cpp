// Preset files: the start-up reader (up to 94 blocks, the rest from the
// borders), the tweak window's exact reader, the writer, and the loader of
// data/sceneN.txt with its log lines and errors.
#include "scene/preset_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "support/scene_data.h"
#include "support/system_errors.h"

namespace rv3 {
namespace {

using testing::kOpenedAFolderAsAFile;
using testing::Lines;
using testing::PresetBlocks;

// The two comment lines every preset starts with; WithHeader puts them first, so block line i of
// PresetBlocks sits at index i + 2 and at file line i + 3.
const std::vector<std::string> kHeader = {"// plonix' tiny engine [scene preset v1.5]",
                                          "// baseval, oscform, osc1, osc2"};

// Takes the blocks by value and returns them with kHeader in front, so the caller's vector is left
// as it was.
std::vector<std::string> WithHeader(std::vector<std::string> blocks) {
  blocks.insert(blocks.begin(), kHeader.begin(), kHeader.end());
  return blocks;
}

TEST(PresetBlocks, HeaderOnlyTakesEveryParameterFromTheBorders) {
  const TScene1ParamBorders borders = testing::NumberedBorders();
  TScene1ParamIArray preset;
  // Set before the read so the loop below shows that a parameter without a block is overwritten
  // from the borders, not kept: its OscForm goes back to 0.
  preset[5].OscForm = 3;
  ParseScenePresetBlocks(Lines(kHeader), "p.txt", borders, preset);
  for (int i = 0; i < kParamCount; ++i) {
    EXPECT_EQ(preset[i].Label, borders[i].Label);
    EXPECT_EQ(preset[i].BaseVal, borders[i].MinVal);
    EXPECT_EQ(preset[i].OscForm, 0);
    EXPECT_EQ(preset[i].Osc1, 0);
    EXPECT_EQ(preset[i].Osc2, 0);
  }
}

TEST(PresetBlocks, TenBlocksKeepTheirValuesAndTheRestComesFromTheBorders) {
  const TScene1ParamBorders borders = testing::NumberedBorders();
  TScene1ParamIArray preset;
  // The expectations below rely on PresetBlocks giving block N the label "byte pN", base value N,
  // OscForm N % 7, Osc1 0.5 and Osc2 2.
  ParseScenePresetBlocks(Lines(WithHeader(PresetBlocks(10))), "p.txt", borders, preset);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(preset[i].Label, "byte p" + std::to_string(i));
    EXPECT_EQ(preset[i].BaseVal, i);
    EXPECT_EQ(preset[i].OscForm, i % 7);
    EXPECT_EQ(preset[i].Osc1, 0.5f);
    EXPECT_EQ(preset[i].Osc2, 2.0f);
  }
  // Parameter 10 is the first without a block, so its label comes from NumberedBorders; so does
  // the base value of the last parameter, 93, taken from its border's MinVal.
  EXPECT_EQ(preset[10].Label, "sing border 10");
  EXPECT_EQ(preset[93].BaseVal, 93.0f);
}

TEST(PresetBlocks, LfLineEndsReadLikeCrLf) {
  const TScene1ParamBorders borders = testing::NumberedBorders();
  TScene1ParamIArray a, b;
  // The same 94 blocks joined once with CR LF and once with LF alone; both reads must agree on
  // every parameter.
  ParseScenePresetBlocks(Lines(WithHeader(PresetBlocks(94)), "\r\n"), "p.txt", borders, a);
  ParseScenePresetBlocks(Lines(WithHeader(PresetBlocks(94)), "\n"), "p.txt", borders, b);
  for (int i = 0; i < kParamCount; ++i) {
    EXPECT_EQ(a[i].Label, b[i].Label);
    EXPECT_EQ(a[i].BaseVal, b[i].BaseVal);
  }
  // Shows that the last block was read from the file and not filled from the borders, so the loop
  // above did not just compare two border copies.
  EXPECT_EQ(b[93].Label, "byte p93");
}

TEST(PresetBlocks, BlocksAfterThe94thAreNotRead) {
  TScene1ParamIArray preset;
  std::vector<std::string> lines = WithHeader(PresetBlocks(94));
  // Lines that would fail as numbers; the read throws nothing only because it stops after the 94th
  // block.
  lines.insert(lines.end(), {"extra", "not a number", "x", "y", "z", "~"});
  ParseScenePresetBlocks(Lines(lines), "p.txt", testing::NumberedBorders(), preset);
  EXPECT_EQ(preset[93].Label, "byte p93");
}

TEST(PresetBlocks, CommentHeaderEndsAtTheFirstLineNotStartingWithTwoSlashes) {
  TScene1ParamIArray preset;
  std::vector<std::string> lines = PresetBlocks(2);
  // The leading blank keeps this label from starting with "//", so the single "//" line inserted
  // next is the whole header and block 0 starts here.
  lines[0] = " // blank first";
  lines.insert(lines.begin(), "//");
  ParseScenePresetBlocks(Lines(lines), "p.txt", testing::NumberedBorders(), preset);
  EXPECT_EQ(preset[0].Label, " // blank first");
  // Labels after the first may begin with "//".
  lines[7] = "// second";
  // Index 7 is block 1's label once the one header line and block 0's six lines are counted; the
  // header has already ended, so "// second" is read as a label.
  ParseScenePresetBlocks(Lines(lines), "p.txt", testing::NumberedBorders(), preset);
  EXPECT_EQ(preset[1].Label, "// second");
}

TEST(PresetBlocks, LabelIsTakenWholeWithTrailingBlanks) {
  TScene1ParamIArray preset;
  std::vector<std::string> lines = WithHeader(PresetBlocks(1));
  // Index 2 is block 0's label, right after the two header lines; its trailing blanks must survive
  // the read.
  lines[2] = "sing spaced   ";
  ParseScenePresetBlocks(Lines(lines), "p.txt", testing::NumberedBorders(), preset);
  EXPECT_EQ(preset[0].Label, "sing spaced   ");
}

struct BadLine {
  int line;  // index into the block lines of PresetBlocks(3) (0-based)
  std::string text;
};

TEST(PresetBlocks, ALineThatIsNotANumberStopsTheReadAndNamesIt) {
  // Indices 7 to 10 are block 1's base value, OscForm, Osc1 and Osc2 (a block is a label, four
  // values and a separator). The base value refuses an empty line, a word and a decimal point;
  // OscForm refuses a fraction, 256 and a negative; 1e99 is beyond a float.
  const BadLine cases[] = {{7, ""},    {7, "one"}, {7, "1.5"}, {8, "2,5"},
                           {8, "256"}, {8, "-1"},  {9, "x"},   {10, "1e99"}};
  for (const BadLine& c : cases) {
    std::vector<std::string> lines = WithHeader(PresetBlocks(3));
    // Plus 2 steps over the header lines.
    lines[c.line + 2] = c.text;
    TScene1ParamIArray preset;
    try {
      ParseScenePresetBlocks(Lines(lines), "data/scene7.txt", testing::NumberedBorders(), preset);
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.File, "data/scene7.txt");
      EXPECT_EQ(e.Line, c.line + 3);
      EXPECT_EQ(e.Text, c.text);
      // The message text itself must name the file, not only the File field.
      EXPECT_NE(std::string(e.what()).find("data/scene7.txt"), std::string::npos);
    }
    // The block read before the error stays.
    EXPECT_EQ(preset[0].Label, "byte p0");
  }
}

TEST(PresetBlocks, ABlankLineAfterTheLastSeparatorIsAConversionError) {
  std::vector<std::string> lines = WithHeader(PresetBlocks(2));
  lines.push_back("");
  TScene1ParamIArray preset;
  try {
    ParseScenePresetBlocks(Lines(lines), "p.txt", testing::NumberedBorders(), preset);
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.Line, 16);  // the missing base value line
    EXPECT_EQ(e.Text, "");
  }
}

TEST(PresetBlocks, ALabelOfParameterZeroStartingWithSlashesMisreadsTheFile) {
  TScene1ParamIArray preset = {};
  preset[0].Label = "// odd";
  preset[0].BaseVal = 1;
  // The writer puts "// odd" right after the two header lines, so the exact reader takes it as a
  // third header line; every later line shifts by one field until one fails its number conversion.
  EXPECT_THROW(ParseScenePresetExact(FormatScenePreset(preset), "p.txt", preset), ConversionError);
}

TEST(PresetExact, NeedsAll94Blocks) {
  TScene1ParamIArray preset;
  // The exact reader takes no borders, so 93 blocks leave parameter 93 with nothing to fill it and
  // the read is refused.
  EXPECT_THROW(ParseScenePresetExact(Lines(WithHeader(PresetBlocks(93))), "p.txt", preset), ConversionError);
  EXPECT_EQ(preset[92].Label, "byte p92");  // entries read before the error stay changed
  EXPECT_NO_THROW(ParseScenePresetExact(Lines(WithHeader(PresetBlocks(94))), "p.txt", preset));
  EXPECT_EQ(preset[93].Label, "byte p93");
}

TEST(PresetWriter, WritesTheHeaderAndEachBlockByItsTypeTag) {
  TScene1ParamIArray preset;
  // Every label is set so all blocks are written with a known label; only the header and the first
  // six blocks are checked.
  for (auto& p : preset) p.Label = "none";
  // The label's leading tag picks the base value's format: "sing" keeps four decimals with a
  // comma; "byte", "bool" and "word" round to whole numbers (127.6 to 128, 0.4 to 0). A label with
  // no tag, "Sing" with a capital included, rounds too (0.5 to 1, 7.7 to 8).
  preset[0] = {"sing half", 0.5f, 1, 12.34567f, -2};
  preset[1] = {"byte b", 127.6f, 9, 0, 0};
  preset[2] = {"bool on", 0.4f, 0, 0, 0};
  preset[3] = {"word w", 12345.4f, 0, 0, 0};
  preset[4] = {"Sing upper", 0.5f, 0, 0, 0};
  preset[5] = {"x", 7.7f, 0, 0, 0};
  const std::string text = FormatScenePreset(preset);
  // Each block ends with a separator of 31 tildes.
  const std::string tilde(31, '~');
  const std::string expected = Lines({"// plonix' tiny engine [scene preset v1.5]",
                                      "// baseval, oscform, osc1, osc2",
                                      "sing half",
                                      "0,5000",
                                      "1",
                                      "12,3500",
                                      "-2,0000",
                                      tilde,
                                      "byte b",
                                      "128",
                                      "9",
                                      "0,0000",
                                      "0,0000",
                                      tilde,
                                      "bool on",
                                      "0",
                                      "0",
                                      "0,0000",
                                      "0,0000",
                                      tilde,
                                      "word w",
                                      "12345",
                                      "0",
                                      "0,0000",
                                      "0,0000",
                                      tilde,
                                      "Sing upper",
                                      "1",
                                      "0",
                                      "0,0000",
                                      "0,0000",
                                      tilde,
                                      "x",
                                      "8",
                                      "0",
                                      "0,0000",
                                      "0,0000",
                                      tilde});
  // Only a prefix is compared because the remaining blocks follow in the text.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(PresetWriter, WriteAndReadBackKeepsLabelsAndFormulasAndRoundsValues) {
  testing::TempDir dir;
  TScene1ParamIArray preset;
  for (int i = 0; i < kParamCount; ++i) {
    // Tags cycle by i % 5 and every label ends in two blanks, so the round trip covers each tag
    // rule and the keeping of trailing blanks.
    static const char* tags[] = {"bool", "byte", "word", "sing", "other"};
    // Base values 0.4 + i carry a fraction that only "sing" keeps; Osc1 steps by 0.123456 to show
    // the four-decimal rounding.
    preset[i] = {std::string(tags[i % 5]) + " p " + std::to_string(i) + "  ", 0.4f + i, uint8_t(i * 3),
                 0.123456f * i, -1.5f};
  }
  preset[7].OscForm = 9;
  const std::string file = (dir.path() / "saved.txt").string();
  // Both file calls return 0 on success and an error code otherwise.
  ASSERT_EQ(WriteScenePresetFile(file, preset), 0);
  TScene1ParamIArray back;
  ASSERT_EQ(ReadScenePresetFile(file, back), 0);
  for (int i = 0; i < kParamCount; ++i) {
    EXPECT_EQ(back[i].Label, preset[i].Label);
    EXPECT_EQ(back[i].OscForm, preset[i].OscForm);
    EXPECT_EQ(back[i].Osc2, -1.5f);
  }
  // 0.4 on a bool and 1.4 on a byte come back rounded; parameter 3 is "sing" and keeps 3.4.
  EXPECT_EQ(back[0].BaseVal, 0);     // bool 0,4
  EXPECT_EQ(back[1].BaseVal, 1);     // byte 1,4
  EXPECT_EQ(back[3].BaseVal, 3.4f);  // sing
  EXPECT_EQ(back[1].Osc1, 0.1235f);  // 0,123456 written with four decimals
  EXPECT_EQ(back[7].OscForm, 9);
  // A second write of what was read gives the same bytes.
  ASSERT_EQ(WriteScenePresetFile(file + "2", back), 0);
  // What was read back is already rounded, so writing it again can change no byte.
  EXPECT_EQ(dir.Read("saved.txt"), dir.Read("saved.txt2"));
}

TEST(PresetWriter, ReportsTheErrorCodeOfAFileThatCannotBeCreated) {
  testing::TempDir dir;
  TScene1ParamIArray preset;
  // Creating a file in a folder that does not exist gives ENOENT, as does reading a missing file;
  // reading a folder gives kOpenedAFolderAsAFile.
  EXPECT_EQ(WriteScenePresetFile((dir.path() / "missing" / "x.txt").string(), preset), ENOENT);
  EXPECT_EQ(ReadScenePresetFile((dir.path() / "missing.txt").string(), preset), ENOENT);
  EXPECT_EQ(ReadScenePresetFile(dir.path().string(), preset), kOpenedAFolderAsAFile);
}

TEST(LoadScenePresets, FirstMissingNumberEndsTheSetAndTheLogSaysSo) {
  testing::EngineInTempDir env;
  // Set so parameters beyond a file's blocks get known border labels.
  env.form->Show.ParamBorders = testing::NumberedBorders();
  env.dir.Write("data/scene0.txt", Lines(WithHeader(PresetBlocks(3))));
  // scene2.txt is never opened: the load stops at the first missing number, scene1.txt.
  env.dir.Write("data/scene2.txt", Lines(WithHeader(PresetBlocks(94))));
  EXPECT_EQ(env.form->LoadScenePresets("data/scene"), 1);
  ASSERT_EQ(env.form->Show.ScenePresets.size(), 1u);
  EXPECT_EQ(env.form->Show.ScenePresets[0][2].Label, "byte p2");
  // scene0.txt has three blocks, so parameter 3 comes from the borders.
  EXPECT_EQ(env.form->Show.ScenePresets[0][3].Label, "sing border 3");
  EXPECT_EQ(env.LogLines(),
            (std::vector<std::string>{"loading presets", "loading preset: data/scene0.txt",
                                      "reading comment headers", "number of loaded presets: 1"}));
}

TEST(LoadScenePresets, NoFileGivesZeroAndAnEmptySet) {
  testing::EngineInTempDir env;
  // Entries already present are cleared even when no file is found.
  env.form->Show.ScenePresets.resize(3);
  EXPECT_EQ(env.form->LoadScenePresets("data/scene"), 0);
  EXPECT_TRUE(env.form->Show.ScenePresets.empty());
  EXPECT_EQ(env.LogLines(), (std::vector<std::string>{"loading presets", "number of loaded presets: 0"}));
}

TEST(LoadScenePresets, ConversionErrorStopsTheLoad) {
  testing::EngineInTempDir env;
  env.dir.Write("data/scene0.txt", Lines(WithHeader(PresetBlocks(94))));
  env.dir.Write("data/scene1.txt", Lines(WithHeader({"byte x", "1.5"})));
  try {
    env.form->LoadScenePresets("data/scene");
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.File, "data/scene1.txt");
    EXPECT_EQ(e.Line, 4);
    EXPECT_EQ(e.Text, "1.5");
  }
  // The load stops mid-file, so no count line is logged.
  EXPECT_EQ(env.LogLines().back(), "reading comment headers");
}

TEST(LoadScenePresets, AnUnreadableFileIsAFatalStopWithItsErrorCode) {
  testing::EngineInTempDir env;
  // A folder with the first preset's file name makes its read fail with kOpenedAFolderAsAFile.
  std::filesystem::create_directories("data/scene0.txt");
  EXPECT_THROW(env.form->LoadScenePresets("data/scene"), FatalStopped);
  // The failure reaches the host as exactly one message naming the scene number and the error
  // code.
  ASSERT_EQ(env.host.messages.size(), 1u);
  EXPECT_EQ(env.host.messages[0].text,
            "Load Error: Scene(0) fukked; Error Code:" + std::to_string(kOpenedAFolderAsAFile));
}

TEST(LoadScenePresets, StopsAt255Presets) {
  testing::EngineInTempDir env;
  const std::string text = Lines(kHeader);
  // Files 0 to 255 all exist, yet only 255 are loaded: scene255.txt is not read.
  for (int n = 0; n <= 255; ++n) env.dir.Write("data/scene" + std::to_string(n) + ".txt", text);
  EXPECT_EQ(env.form->LoadScenePresets("data/scene"), 255);
  EXPECT_EQ(env.form->Show.ScenePresets.size(), 255u);
  EXPECT_EQ(env.LogLines().back(), "number of loaded presets: 255");
}

}  // namespace
}  // namespace rv3
