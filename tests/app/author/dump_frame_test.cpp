// rv3 --dump-frame: the listing of every entry's frame record, the range-error
// line, data errors on standard error, and bad arguments.
#include "app/author/dump_frame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/host/console_host.h"
#include "engine/form1.h"
#include "render/entry_time.h"
#include "render/scene_frame_fields.h"
#include "scene/texture_set.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

// A small data folder: borders of 94 "sing"/"byte" rows, preset 0 with the
// given base values for parameters 0 and 4, one or two sequence entries.
struct DumpData {
  // The later relative paths, such as "tune.ogg" in the missing-music case and "data/texture" in
  // CountTextureFiles, reach these files only when the working directory is this folder.
  testing::TempDir dir{true};
  // Numbers in the data use a comma as the decimal separator. That is why the default shape value
  // is "0,5", and why red "1.5" in the data-error test is refused.
  DumpData(const std::string& red = "10", const std::string& shape = "0,5", int entries = 2) {
    std::vector<std::string> borders;
    // Each border takes five lines: the name, the bounds 0 and 255, and two more fields. A red
    // base of 300 therefore falls outside its border.
    for (int i = 0; i < 94; ++i)
      borders.insert(borders.end(), {"byte p" + std::to_string(i), "0", "255", "c", "-"});
    dir.Write("data/sceneparamborders.txt", testing::Lines(borders));
    dir.Write("data/scene0.txt",
              testing::Lines({"// preset", "byte red",  red, "0", "0",         "0",  "~", "byte green", "20",
                              "0",         "0",         "0", "~", "byte blue", "30", "0", "0",          "0",
                              "~",         "byte kind", "1", "0", "0",         "0",  "~", "sing p1",    shape,
                              "1",         "0,001",     "2", "~"}));
    std::vector<testing::SeqLine> seq;
    // Each entry is drawn from 0 to 5000 ms. The fourth value scales the sequence time and the
    // fifth is added to it, so at 1000 ms entry 0 gets 1000 * 1 - 100 = 900 and entry 1 gets 400.
    for (int e = 0; e < entries; ++e) seq.push_back({0, 0, 5000, e == 0 ? "1" : "0,5", -100});
    // The command line's sequence number 3 reads this file. Asking for 4 finds no sceneseq4.txt,
    // which is the missing-sequence case below.
    dir.Write("data/sceneseq3.txt", testing::SequenceFile("title", 5000, "8", "tune.ogg", seq));
    dir.Write("tune.ogg", "x");
    // Texture 2 is left out, so the run of consecutive textures is 0 and 1 only.
    dir.Write("data/texture0.bmp", "x");
    dir.Write("data/texture1.bmp", "x");
    dir.Write("data/texture3.bmp", "x");
  }
  // The exit code is 0 for a listing, including one cut short by a range error. It is 1 for a data
  // error and 2 for bad arguments.
  int Run(const std::vector<std::string>& args) { return RunDumpFrame(args, out, err); }
  // out is never cleared, so a second Run appends its lines after those of the first.
  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::ostringstream out, err;
};

// Each entry gives a header line and then one "Name value" line per field, in FrameFields order.
// Two entries therefore make 2 * (1 + fields.size()) lines.
TEST(DumpFrame, PrintsEveryEntryFieldByFieldInRecordOrder) {
  DumpData d;
  ASSERT_EQ(d.Run({"--dump-frame", "3", "1000"}), 0) << d.err.str();
  const std::vector<std::string> lines = d.OutLines();
  const auto& fields = FrameFields();
  ASSERT_EQ(lines.size(), 2 * (1 + fields.size()));
  for (int e = 0; e < 2; ++e) {
    const std::size_t base = e * (1 + fields.size());
    EXPECT_EQ(lines[base], "entry " + std::to_string(e) + " drawn");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(lines[base + 1 + i].substr(0, fields[i].Name.size() + 1), std::string(fields[i].Name) + " ");
    }
  }
  // Finds the field's position by name and returns the text after "Name ". "?" makes a missing
  // field fail with a readable value.
  const auto valueOf = [&](int entry, std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].Name == name) return lines[entry * (1 + fields.size()) + 1 + i].substr(name.size() + 1);
    }
    return std::string("?");
  };
  // 5000 is the third value of the entry's sequence line, its window end.
  EXPECT_EQ(valueOf(0, "WindowEnd"), "5000");
  EXPECT_EQ(valueOf(0, "SceneTime"), "900");  // 1000 - 100
  EXPECT_EQ(valueOf(1, "SceneTime"), "400");  // 1000 * 0,5 - 100
  EXPECT_EQ(valueOf(0, "ClearRed"), "10");
  // 1 is the base value of the preset's "byte kind" parameter.
  EXPECT_EQ(valueOf(0, "ShapeKind"), "1");
  // sin(1000 * 0,001) * 2 + 0,5 printed with nine significant digits and a comma.
  EXPECT_EQ(valueOf(0, "ShapeParam1"), "2,18294191");
  EXPECT_EQ(valueOf(0, "ShapeParam3"), "0");  // filled from the borders
}

// The sequence file is written by hand as a title, length, a number and the music file, each
// followed by "-". After them come nine fields per entry, each entry closed by "~".
TEST(DumpFrame, SaysWhichEntriesAreDrawnAtT) {
  DumpData d;
  // Entry 0 drawn from 0 to 5000 ms, entry 1 from 2000 to 3000 ms.
  std::vector<std::string> seq{"title", "-", "5000", "-", "8", "-", "tune.ogg", "-"};
  seq.insert(seq.end(), {"0", "0", "5000", "1", "0", "0", "0", "0", "~"});
  seq.insert(seq.end(), {"0", "2000", "3000", "1", "0", "0", "0", "0", "~"});
  d.dir.Write("data/sceneseq3.txt", testing::Lines(seq));
  // The sequence and time are accepted without the leading "--dump-frame"; the flag alone is
  // refused further down.
  ASSERT_EQ(d.Run({"3", "1000"}), 0) << d.err.str();
  const std::vector<std::string> lines = d.OutLines();
  const std::size_t perEntry = 1 + FrameFields().size();
  ASSERT_EQ(lines.size(), 2 * perEntry);
  EXPECT_EQ(lines[0], "entry 0 drawn");
  EXPECT_EQ(lines[perEntry], "entry 1 not drawn (its window is 2000 to 3000 ms)");
  // The second run's lines follow the first run's 2 * perEntry lines, so its entry 1 header sits
  // at 2 * perEntry + perEntry.
  ASSERT_EQ(d.Run({"3", "3000"}), 0);
  EXPECT_EQ(d.OutLines()[3 * perEntry], "entry 1 drawn");  // the window's last millisecond
}

TEST(DumpFrame, ARangeErrorEndsTheListing) {
  // A red base of 300 lies beyond its border of 255. Only the header of the failing entry is
  // printed, and the exit code stays 0.
  DumpData d("300");
  ASSERT_EQ(d.Run({"3", "0"}), 0);
  EXPECT_EQ(d.out.str(), "entry 0 range error\n");
}

TEST(DumpFrame, ADataErrorGoesToStandardErrorWithExitCode1) {
  DumpData d("1.5");
  EXPECT_EQ(d.Run({"3", "0"}), 1);
  EXPECT_EQ(d.out.str(), "");
  EXPECT_NE(d.err.str().find("data/scene0.txt"), std::string::npos);
  EXPECT_NE(d.err.str().find("line 3"), std::string::npos);
  EXPECT_NE(d.err.str().find("'1.5'"), std::string::npos);

  // This case has no sceneseq4.txt.
  DumpData missing;
  EXPECT_EQ(missing.Run({"4", "0"}), 1);
  EXPECT_EQ(missing.err.str(), "Loading Error: no scene1 presets sequence found!\n");

  DumpData noMusic;
  std::filesystem::remove("tune.ogg");
  EXPECT_EQ(noMusic.Run({"3", "0"}), 1);
  EXPECT_NE(noMusic.err.str().find("seq file error: No correct MP3/OGG file"), std::string::npos);
}

// Refused in turn: no arguments, a missing time, a sequence that is not a number, a negative time,
// one argument too many, and the flag alone. Each gets exit code 2 and a usage text.
TEST(DumpFrame, RefusesBadArguments) {
  DumpData d;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"3"}, {"x", "1"}, {"3", "-1"}, {"3", "1", "2"}, {"--dump-frame"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunDumpFrame(args, out, err), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
  }
}

TEST(DumpFrame, CountsConsecutiveTextureFiles) {
  DumpData d;
  // Counting stops at the first missing number, texture2.bmp, so texture3.bmp is not counted.
  EXPECT_EQ(CountTextureFiles("data/texture"), 2);
}

TEST(ConsoleHost, WritesMessageBoxesAsTextAndAnswersWithoutADevice) {
  std::ostringstream err;
  ConsoleHost host(err);
  host.ShowMessage("no presets", "plonix was here", MessageIcon::None);
  // The second argument of ShowMessage is written first, then ": ", then the message.
  EXPECT_EQ(err.str(), "plonix was here: no presets\n");
  // There is no graphics device, so the Direct3D factory gives nothing.
  EXPECT_EQ(host.Direct3DCreate8(120), nullptr);
  host.Window().SetClientSize(800, 600);
  EXPECT_EQ(host.Window().ClientWidth(), 800);
}

TEST(ConsoleHost, TheEngineStartsItsMusicOnTheSilentLibrary) {
  std::ostringstream err;
  ConsoleHost host(err);
  TForm1 form(host);
  form.Show.MusicFileName = "x.ogg";
  EXPECT_EQ(form.InitMusic(), "");
  // A stream handle is made even though x.ogg does not exist, and InitMusic reports no error.
  EXPECT_NE(form.MusicStream, 0u);
}

TEST(ConsoleHost, TicksCountMillisecondsOfTheSteadyClock) {
  ConsoleHost host;
  const auto ms = [] {
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
  };
  // The host's ticks must lie between two reads of the steady clock taken around them. Both sides
  // are cut to 32 bits in the same way.
  const uint32_t before = ms();
  const uint32_t first = host.GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  const uint32_t second = host.GetTickCount();
  const uint32_t after = ms();
  EXPECT_GE(first, before);
  EXPECT_LE(second, after);
  // The unsigned difference stays correct even if the 32-bit count wraps between the two reads.
  EXPECT_GE(second - first, 120u);
}

}  // namespace
}  // namespace rv3
