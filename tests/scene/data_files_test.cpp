// The borders, sequence and timing event files: what each reader takes from
// its lines, the edge cases of their formats, and the loaders' log lines,
// fatal messages and errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "scene/borders_file.h"
#include "scene/sequence_file.h"
#include "scene/timing_file.h"
#include "support/scene_data.h"
#include "support/system_errors.h"

namespace rv3 {
namespace {

using testing::BorderBlocks;
using testing::Lines;

// ---- borders ----

TEST(Borders, ReadsLabelsBordersAndCategoriesWithTrailingBlanksRemoved) {
  // BorderBlocks(n) writes n five-line blocks of label, lower border, upper border, category and
  // one more line. The expected values for rows left alone below come from the text it generates.
  std::vector<std::string> lines = BorderBlocks(94);
  // The leading // line is skipped as a comment header, so block 0 now starts at index 1. lines[1]
  // is its label and lines[4] its category, each given trailing blanks, and the label a tab, to be
  // trimmed.
  lines.insert(lines.begin(), "// borders");
  lines[1] = "bool first  \t";
  lines[4] = "cat a   ";
  TScene1ParamBorders b;
  // The texture count 5 only matters to a row whose upper border is the keyword, and no row here
  // has one.
  ParseParamBorders(Lines(lines), "b.txt", 5, b);
  EXPECT_EQ(b[0].Label, "bool first");
  EXPECT_EQ(b[0].Category, "cat a");
  EXPECT_EQ(b[0].MinVal, 0);
  EXPECT_EQ(b[0].MaxVal, 100.5f);
  EXPECT_EQ(b[93].Label, "word label 93");
  EXPECT_EQ(b[93].MaxVal, 193.5f);
  EXPECT_EQ(b[93].Category, "category 0");
}

TEST(Borders, TheTextureKeywordInAnyCaseGivesTheHighestTextureNumber) {
  std::vector<std::string> lines = BorderBlocks(94);
  // Index 2 is block 0's upper border and index 7 is block 1's (5 + 2). The keyword matches with
  // trailing blanks and in any letter case. A count of 12 gives 11, the count less one.
  lines[2] = "NumberOfTextures  ";
  lines[7] = "numberoftextures";
  TScene1ParamBorders b;
  ParseParamBorders(Lines(lines), "b.txt", 12, b);
  EXPECT_EQ(b[0].MaxVal, 11);
  EXPECT_EQ(b[1].MaxVal, 11);
  // Not on the lower border line.
  lines[1] = "numberoftextures";
  // The lower border is read as a plain number, so the keyword there is a conversion error.
  EXPECT_THROW(ParseParamBorders(Lines(lines), "b.txt", 12, b), ConversionError);
}

TEST(Borders, A93BlockFileFailsAtTheMissingLowerBorder) {
  TScene1ParamBorders b;
  // Row 93 is seeded so the test can see the parser overwrite it before it fails.
  b[93].Label = "untouched";
  try {
    ParseParamBorders(Lines(BorderBlocks(93)), "b.txt", 1, b);
    FAIL();
  } catch (const ConversionError& e) {
    // Line is 1-based: 93 * 5 + 2 = 467, the lower border of the absent 94th block.
    EXPECT_EQ(e.Line, 93 * 5 + 2);
    EXPECT_EQ(e.Text, "");
  }
  EXPECT_EQ(b[92].Label, "word label 92");  // rows before the error are overwritten
  EXPECT_EQ(b[93].Label, "");               // the failing row got its label line
}

TEST(Borders, LowerAboveUpperIsAcceptedAndNothingAfterBlock93IsRead) {
  std::vector<std::string> lines = BorderBlocks(94);
  // A lower border of 500 against an upper of 100.5 passes, because no ordering check is made.
  lines[1] = "500";
  // Lines after the 94th block are never read, so this one causes no error.
  lines.push_back("garbage");
  TScene1ParamBorders b;
  ParseParamBorders(Lines(lines), "b.txt", 1, b);
  EXPECT_EQ(b[0].MinVal, 500);
  EXPECT_EQ(b[0].MaxVal, 100.5f);
}

TEST(LoadParamBorders, MissingFileIsFalseWithoutALogLine) {
  testing::EngineInTempDir env;
  // The name has no extension; the loader adds .txt, as the logged path in the next test shows. A
  // missing file returns false before anything is logged.
  EXPECT_FALSE(env.form->LoadParamBorders("data/sceneparamborders"));
  EXPECT_TRUE(env.LogLines().empty());
}

TEST(LoadParamBorders, LogsItsStepsAndUsesTheTextureCount) {
  testing::EngineInTempDir env;
  std::vector<std::string> lines = BorderBlocks(94);
  lines[2] = "numberoftextures";
  env.dir.Write("data/sceneparamborders.txt", Lines(lines));
  // The loader passes on the engine's texture count, so the keyword upper border becomes 6 - 1 =
  // 5.
  env.form->Show.TextureCount = 6;
  EXPECT_TRUE(env.form->LoadParamBorders("data/sceneparamborders"));
  EXPECT_EQ(env.form->Show.ParamBorders[0].MaxVal, 5);
  EXPECT_EQ(env.LogLines(),
            (std::vector<std::string>{"loading params border file: data/sceneparamborders.txt",
                                      "reading comment headers", "finished loading params border file"}));
}

TEST(LoadParamBorders, AnUnreadableFileIsFalse) {
  testing::EngineInTempDir env;
  // A folder with the file's name exists but cannot be opened as a file. The borders loader
  // reports that as false, whereas the sequence and timing loaders below stop fatally.
  std::filesystem::create_directories("data/sceneparamborders.txt");
  EXPECT_FALSE(env.form->LoadParamBorders("data/sceneparamborders"));
}

// ---- sequence ----

std::vector<std::string> SeqLines(const std::string& length = "60000", const std::string& ratio = "8",
                                  const std::string& music = "music.ogg") {
  return {"// comment", "// more", "Title of the show", "// length", length,
          "// ratio",   ratio,     "// music",          music,       "// entries"};
}

// One entry is nine lines: preset, window start, window end, time factor, offset, mod, frequency,
// amplitude, then a separator. The float fields are passed as text so tests can write comma
// decimals or bad text.
std::vector<std::string> Entry(int preset, int start, int end, const std::string& factor, int offset, int mod,
                               const std::string& freq, const std::string& amp) {
  return {std::to_string(preset),
          std::to_string(start),
          std::to_string(end),
          factor,
          std::to_string(offset),
          std::to_string(mod),
          freq,
          amp,
          "~~~~"};
}

// Collects each log line the parser reports and answers the music-file check from musicExists, so
// parsing needs no files on disk.
struct SeqRun {
  std::vector<std::string> log;
  SceneSeqFile file;
  void Parse(const std::vector<std::string>& lines, bool musicExists = true) {
    ParseSceneSeq(
        Lines(lines), "s.txt", [this](const std::string& l) { log.push_back(l); },
        [musicExists](const std::string&) { return musicExists; }, file);
  }
};

TEST(Sequence, ReadsSettingsAndEntriesInFileOrder) {
  // The ratio is logged as written, 2,5, not as the converted number. The music name is logged and
  // stored without its trailing blanks.
  std::vector<std::string> lines = SeqLines("75000", "2,5", "data/music.ogg   ");
  for (auto& l : Entry(3, 0, 20000, "1", -2000, 1, "0,002", "300")) lines.push_back(l);
  // Preset 255 is the highest accepted; 256 fails in the range test below.
  for (auto& l : Entry(255, 100, 200, "0,5", 7, 3, "500", "1000,9")) lines.push_back(l);
  SeqRun run;
  run.Parse(lines);
  EXPECT_EQ(run.file.DemoLength, 75000u);
  EXPECT_EQ(run.file.ScreenCinemaWidthRatio, 2.5f);
  EXPECT_EQ(run.file.MusicFileName, "data/music.ogg");
  EXPECT_EQ(run.log, (std::vector<std::string>{"reading totaldemorunningtime: 75000",
                                               "reading screencinemawidthratio: 2,5",
                                               "reading mp3/Oggfilename: data/music.ogg"}));
  ASSERT_EQ(run.file.Entries.size(), 2u);
  const TScene1SeqEntry& a = run.file.Entries[0];
  EXPECT_EQ(a.PresetIndex, 3);
  EXPECT_EQ(a.WindowEnd, 20000u);
  EXPECT_EQ(a.TimeOffset, -2000);
  EXPECT_EQ(a.TimeMod, 1);
  EXPECT_EQ(a.ModFreq, 0.002f);
  const TScene1SeqEntry& b = run.file.Entries[1];
  EXPECT_EQ(b.PresetIndex, 255);
  EXPECT_EQ(b.WindowStart, 100u);
  EXPECT_EQ(b.TimeFactor, 0.5f);
  EXPECT_EQ(b.ModAmp, 1000.9f);
}

TEST(Sequence, SettingsOutsideTheirRangeStopWithTheirMessage) {
  struct Case {
    std::vector<std::string> lines;
    bool musicExists;
    const char* message;
  } cases[] = {
      {SeqLines("0"), true, "seq file error: no correct demo length setting"},
      {SeqLines("-5"), true, "seq file error: no correct demo length setting"},
      {SeqLines("1000", "2"), true, "seq file error: ScreenCinemaWidthRatio is not between 2 and 10"},
      {SeqLines("1000", "10,01"), true, "seq file error: ScreenCinemaWidthRatio is not between 2 and 10"},
      {SeqLines("1000", "-8"), true, "seq file error: ScreenCinemaWidthRatio is not between 2 and 10"},
      {SeqLines(), false, "seq file error: No correct MP3/OGG file"},
  };
  // Each case fails one check while the settings before it are valid. Lengths 0 and -5 fail the
  // length check. Ratios 2, 10,01 and -8 fail the ratio check, so the ratio must be above 2 and at
  // most 10, which the run with 10 after the loop confirms.
  for (const Case& c : cases) {
    SeqRun run;
    try {
      run.Parse(c.lines, c.musicExists);
      ADD_FAILURE() << c.message;
    } catch (const SeqSettingError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  SeqRun ten;
  ten.Parse(SeqLines("1000", "10"));
  EXPECT_EQ(ten.file.ScreenCinemaWidthRatio, 10);
}

TEST(Sequence, ConversionAndRangeErrorsNameTheLine) {
  struct Case {
    int entryLine;  // 0..8 within the first entry
    const char* text;
  } cases[] = {{0, "256"}, {0, "-1"},  {1, "-1"}, {2, "-5"}, {3, "1.0"},
               {4, "x"},   {5, "300"}, {6, ""},   {7, "a"}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = SeqLines();
    std::vector<std::string> entry = Entry(0, 0, 100, "1", 0, 0, "0", "0");
    entry[c.entryLine] = c.text;
    lines.insert(lines.end(), entry.begin(), entry.end());
    SeqRun run;
    try {
      run.Parse(lines);
      ADD_FAILURE() << c.text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.Line, 11 + c.entryLine);
      EXPECT_EQ(e.Text, c.text);
    }
  }
  SeqRun run;
  // A length that is not a number is a conversion error rather than a setting error, and so is an
  // empty ratio.
  EXPECT_THROW(run.Parse(SeqLines("sixty")), ConversionError);
  EXPECT_THROW(run.Parse(SeqLines("1000", "")), ConversionError);
}

TEST(Sequence, AFileEndingAfterLine8HasNoEntry) {
  SeqRun run;
  // The ten header lines alone leave the entry list empty.
  run.Parse(SeqLines());
  EXPECT_TRUE(run.file.Entries.empty());
}

TEST(Sequence, ReadsAtMost255Entries) {
  std::vector<std::string> lines = SeqLines();
  // 260 entries are written, with preset i % 256 keeping each one within 0..255. Reading stops
  // after 255, so the remaining entries and the trailing text are never parsed, and entry 254 is
  // the 255th one written.
  for (int i = 0; i < 260; ++i) {
    for (auto& l : Entry(i % 256, i, i + 1, "1", 0, 0, "0", "0")) lines.push_back(l);
  }
  lines.push_back("not read");
  SeqRun run;
  run.Parse(lines);
  EXPECT_EQ(run.file.Entries.size(), 255u);
  EXPECT_EQ(run.file.Entries[254].WindowStart, 254u);
}

struct SeqEnv : testing::EngineInTempDir {
  SeqEnv() {
    // The music file exists, so the loader's music check passes. The selected item's text equals
    // the file's title line, so the bracketed name in the first log line reads the same whichever
    // of the two the loader uses.
    dir.Write("music.ogg", "x");
    form->Controls.SceneSeqBox.Items = {"first show", "Title of the show"};
    form->Controls.SceneSeqBox.ItemIndex = 1;
  }
};

TEST(LoadSceneSeq, LoadsTheFileIntoTheEngineAndLogsEachStep) {
  SeqEnv env;
  std::vector<std::string> lines = SeqLines("1234", "8", "music.ogg  ");
  for (auto& l : Entry(1, 0, 500, "1", 0, 2, "0,001", "50")) lines.push_back(l);
  env.dir.Write("data/sceneseq1.txt", Lines(lines));
  // The loader returns the number of entries read.
  EXPECT_EQ(env.form->LoadSceneSeq("data/sceneseq1"), 1);
  EXPECT_EQ(env.form->Show.DemoLength, 1234u);
  EXPECT_EQ(env.form->Show.ScreenCinemaWidthRatio, 8);
  EXPECT_EQ(env.form->Show.MusicFileName, "music.ogg");
  ASSERT_EQ(env.form->Show.SceneSeq.size(), 1u);
  EXPECT_EQ(env.form->Show.SceneSeq[0].TimeMod, 2);
  EXPECT_EQ(env.LogLines(),
            (std::vector<std::string>{"loading seq file: data/sceneseq1.txt [Title of the show]",
                                      "reading comment header", "reading totaldemorunningtime: 1234",
                                      "reading screencinemawidthratio: 8",
                                      "reading mp3/Oggfilename: music.ogg", "number of seqs: 1"}));
}

TEST(LoadSceneSeq, MissingFileAndEmptyListGiveZero) {
  SeqEnv env;
  // A missing file gives 0 with nothing logged. A file with settings but no entries also gives 0,
  // but it logs its count.
  EXPECT_EQ(env.form->LoadSceneSeq("data/sceneseq0"), 0);
  EXPECT_TRUE(env.LogLines().empty());
  env.dir.Write("data/sceneseq0.txt", Lines(SeqLines()));
  EXPECT_EQ(env.form->LoadSceneSeq("data/sceneseq0"), 0);
  EXPECT_EQ(env.LogLines().back(), "number of seqs: 0");
}

TEST(LoadSceneSeq, BadSettingIsAFatalStop) {
  SeqEnv env;
  // Ratio 2 is out of range, so the setting error becomes a fatal stop with exactly one host
  // message.
  env.dir.Write("data/sceneseq0.txt", Lines(SeqLines("1000", "2")));
  EXPECT_THROW(env.form->LoadSceneSeq("data/sceneseq0"), FatalStopped);
  ASSERT_EQ(env.host.messages.size(), 1u);
  EXPECT_EQ(env.host.messages[0].text, "seq file error: ScreenCinemaWidthRatio is not between 2 and 10");
  EXPECT_EQ(env.host.messages[0].title, "Demo fuckup message...");
  const auto log = env.LogLines();
  // The length was logged before the ratio failed, and the ratio's own log line never appears, so
  // a setting is logged only after its check passes.
  EXPECT_EQ(log[log.size() - 2], "reading totaldemorunningtime: 1000");
  EXPECT_EQ(log.back(), "FATAL ERROR: seq file error: ScreenCinemaWidthRatio is not between 2 and 10");
}

TEST(LoadSceneSeq, AnUnreadableFileIsAFatalStopWithItsErrorCode) {
  SeqEnv env;
  // As with the borders, a folder stands where the file should be. Here the failure is fatal, and
  // the message ends with the error code of that open.
  std::filesystem::create_directories("data/sceneseq0.txt");
  EXPECT_THROW(env.form->LoadSceneSeq("data/sceneseq0"), FatalStopped);
  ASSERT_EQ(env.host.messages.size(), 1u);
  EXPECT_EQ(env.host.messages[0].text,
            "Load Error: Scene Seqence file fukked" + std::to_string(testing::kOpenedAFolderAsAFile));
}

// ---- timing events ----

std::vector<std::string> Event(const std::string& time, std::vector<std::vector<std::string>> items) {
  // An event is its time line, then for each item a name and two values followed by more, or by
  // end after the last item, and finally a ~~~ separator line.
  std::vector<std::string> lines{time};
  for (std::size_t i = 0; i < items.size(); ++i) {
    lines.insert(lines.end(), items[i].begin(), items[i].end());
    lines.push_back(i + 1 == items.size() ? "end" : "more");
  }
  lines.push_back("~~~");
  return lines;
}

TEST(Timing, ReadsEventsWithTheirItems) {
  std::vector<std::string> lines{"// timing"};
  // The leading comment line is skipped. The item name loses its trailing blanks, and -4,25 reads
  // with the comma.
  for (auto& l : Event("100", {{"fade  ", "1,5", "2"}})) lines.push_back(l);
  for (auto& l : Event("2000", {{"a", "1", "2"}, {"b", "3", "-4,25"}, {"c", "5", "6"}})) lines.push_back(l);
  TScene1TimingEvents events;
  ParseTimingEvents(Lines(lines), "t.txt", events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Time, 100u);
  ASSERT_EQ(events[0].Items.size(), 1u);
  EXPECT_EQ(events[0].Items[0].Name, "fade");
  EXPECT_EQ(events[0].Items[0].Value1, 1.5f);
  ASSERT_EQ(events[1].Items.size(), 3u);
  EXPECT_EQ(events[1].Items[1].Value2, -4.25f);
}

TEST(Timing, OnlyTheExactTextEndClosesAnEvent) {
  for (const char* notEnd : {"End", "end ", "END", " end"}) {
    // The line is not trimmed before the check, so any variant of end leaves the event open. The
    // parser then reads b, 3, 4 as a second item, and the exact end closes the event.
    std::vector<std::string> lines = {"5", "a", "1", "2", notEnd, "b", "3", "4", "end", "~"};
    TScene1TimingEvents events;
    ParseTimingEvents(Lines(lines), "t.txt", events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Items.size(), 2u) << notEnd;
  }
}

TEST(Timing, HeaderOnlyHasNoEvent) {
  // The list starts with three events, and a header-only file leaves it empty, so the parser
  // replaces the list rather than appending to it.
  TScene1TimingEvents events(3);
  ParseTimingEvents(Lines({"// a", "// b"}), "t.txt", events);
  EXPECT_TRUE(events.empty());
}

TEST(Timing, ErrorsNameTheLine) {
  struct Case {
    std::vector<std::string> lines;
    int line;
    const char* text;
  } cases[] = {
      {{"-1", "a", "1", "2", "end", "~"}, 1, "-1"},
      {{"x", "a", "1", "2", "end", "~"}, 1, "x"},
      {{"1", "a", "1.0", "2", "end", "~"}, 3, "1.0"},
      {{"1", "a", "1", "", "end", "~"}, 4, ""},
      {{"1", "a", "1", "2", "end", "~", "two", "a"}, 7, "two"},
      // An event that never ends runs into empty lines past the end.
      {{"1", "a", "1", "2", "more"}, 7, ""},
  };
  for (const Case& c : cases) {
    TScene1TimingEvents events;
    try {
      ParseTimingEvents(Lines(c.lines), "t.txt", events);
      ADD_FAILURE() << c.text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.Line, c.line) << c.text;
      EXPECT_EQ(e.Text, c.text);
    }
  }
}

TEST(Timing, HoldsAtMost100EventsOf93Items) {
  std::vector<std::vector<std::string>> items(93, {"i", "1", "2"});
  std::vector<std::string> lines;
  // 100 events with times 0 to 99, the first holding 93 items and the rest one each, so both
  // limits are reached exactly.
  for (int e = 0; e < 100; ++e) {
    for (auto& l :
         Event(std::to_string(e), e == 0 ? items : std::vector<std::vector<std::string>>{{"i", "1", "2"}})) {
      lines.push_back(l);
    }
  }
  TScene1TimingEvents events;
  ParseTimingEvents(Lines(lines), "t.txt", events);
  EXPECT_EQ(events.size(), 100u);
  EXPECT_EQ(events[0].Items.size(), 93u);

  std::vector<std::string> more = lines;
  for (auto& l : Event("100", {{"i", "1", "2"}})) more.push_back(l);
  // A 101st event is a conversion error.
  EXPECT_THROW(ParseTimingEvents(Lines(more), "t.txt", events), ConversionError);

  items.push_back({"i", "1", "2"});
  // So is a 94th item in one event.
  EXPECT_THROW(ParseTimingEvents(Lines(Event("0", items)), "t.txt", events), ConversionError);
}

TEST(LoadTimingEvents, MissingFileIsFalseAndChangesNothing) {
  testing::EngineInTempDir env;
  env.form->Show.TimingEvents.resize(2);
  // A missing file returns false before the two existing events are cleared or anything is logged.
  EXPECT_FALSE(env.form->LoadTimingEvents("data/scenetiming0"));
  EXPECT_EQ(env.form->Show.TimingEvents.size(), 2u);
  EXPECT_TRUE(env.LogLines().empty());
}

TEST(LoadTimingEvents, LoadsAndLogs) {
  testing::EngineInTempDir env;
  // This file has no comment header, yet the loader still logs reading comment headers.
  env.dir.Write("data/scenetiming0.txt", Lines(Event("10", {{"a", "1", "2"}})));
  EXPECT_TRUE(env.form->LoadTimingEvents("data/scenetiming0"));
  EXPECT_EQ(env.form->Show.TimingEvents.size(), 1u);
  EXPECT_EQ(env.LogLines(),
            (std::vector<std::string>{"loading timing events file: data/scenetiming0.txt",
                                      "reading comment headers", "finished loading scene timing file"}));
}

TEST(LoadTimingEvents, AnUnreadableFileIsAFatalStopWithItsErrorCode) {
  testing::EngineInTempDir env;
  // Unlike a missing file, which gives false, a file that cannot be opened stops fatally, with the
  // open's error code in the message.
  std::filesystem::create_directories("data/scenetiming0.txt");
  EXPECT_THROW(env.form->LoadTimingEvents("data/scenetiming0"), FatalStopped);
  ASSERT_EQ(env.host.messages.size(), 1u);
  EXPECT_EQ(env.host.messages[0].text,
            "Load Error: Scene timing file fukked" + std::to_string(testing::kOpenedAFolderAsAFile));
}

}  // namespace
}  // namespace rv3
