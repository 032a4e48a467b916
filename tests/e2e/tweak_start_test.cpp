// The real program with "-d": the show starts at once, without the launcher,
// and runs its looping frames with the tweak window open beside it, until a
// quit request ends it in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/rv3_process.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The bundled show's data with a sequence of one entry that lasts 1,5 s, so
// that the looping tweak mode restarts it soon.
void WriteShortShow(const TempDir& dir) {
  fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  fs::remove(dir.path() / "data" / "scenetiming0.txt");
  dir.Write("data/sceneseq0.txt",
            testing::SequenceFile("tweak test show", 1500, "8", "data/music.ogg", {{0, 0, 1500}}));
}

bool Has(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

std::string Joined(const std::vector<std::string>& log) {
  std::string text;
  for (const std::string& line : log) text += line + "\n";
  return text;
}

TEST(TweakStartTest, TheShowStartsAtOnceAndLoopsWithTheTweakWindowOpen) {
  TempDir dir;
  WriteShortShow(dir);
  // Once the show has looped, a quit request ends it as a window manager would.
  const testing::Rv3Result r = testing::RunRv3(dir.path(), {"-d"}, [](const std::vector<std::string>& log) {
    return Has(log, "reiniting demo: reset time");
  });
  ASSERT_TRUE(Has(r.log, "reiniting demo: reset time")) << Joined(r.log) << r.err;
  EXPECT_EQ(r.status, 0) << Joined(r.log) << r.err;
  EXPECT_TRUE(Has(r.log, "global mode: d")) << Joined(r.log);
  EXPECT_FALSE(Has(r.log, "clicked start button")) << Joined(r.log);
  EXPECT_TRUE(Has(r.log, "loop mode: on")) << Joined(r.log);
  for (const std::string& line : r.log) EXPECT_EQ(line.find("FATAL ERROR"), std::string::npos) << line;
  EXPECT_EQ(r.err.find("tweak window"), std::string::npos) << r.err;
}

// Tweak mode finds the music's beat grid on a worker while the show runs,
// and the log tells it once it is there: the bundled music's 128 beats per
// minute, as detected.
TEST(TweakStartTest, TheMusicsBeatGridIsFoundAndLogged) {
  TempDir dir;
  WriteShortShow(dir);
  const auto gridLine = [](const std::vector<std::string>& log) {
    return std::find_if(log.begin(), log.end(),
                        [](const std::string& line) { return line.rfind("music beat grid: ", 0) == 0; });
  };
  const testing::Rv3Result r = testing::RunRv3(
      dir.path(), {"-d"},
      [&gridLine](const std::vector<std::string>& log) { return gridLine(log) != log.end(); });
  const auto line = gridLine(r.log);
  ASSERT_NE(line, r.log.end()) << Joined(r.log) << r.err;
  EXPECT_EQ(line->rfind("music beat grid: tempo 128,", 0), 0u) << *line;
  EXPECT_NE(line->find(", first beat at "), std::string::npos) << *line;
  EXPECT_EQ(line->substr(line->size() - 10), ", detected") << *line;
  EXPECT_TRUE(Has(r.log, "start timing")) << "the show started before the grid was there";
  EXPECT_LT(std::find(r.log.begin(), r.log.end(), "start timing"), line);
  EXPECT_EQ(r.status, 0) << Joined(r.log) << r.err;
}

// An author edits the show's files in another editor while "-d" runs: a good
// edit is read again, a broken one is logged and the show plays on.
TEST(TweakStartTest, EditsOnDiskReachTheRunningShowAndABrokenOneDoesNotStopIt) {
  TempDir dir;
  WriteShortShow(dir);
  const std::string scene0 = dir.Read("data/scene0.txt");
  int step = 0;
  size_t restartsBeforeBreak = 0;
  auto restarts = [](const std::vector<std::string>& log) {
    return size_t(std::count(log.begin(), log.end(), "reiniting demo: reset time"));
  };
  const testing::Rv3Result r = testing::RunRv3(dir.path(), {"-d"}, [&](const std::vector<std::string>& log) {
    if (step == 0 && Has(log, "start timing")) {
      std::string edited = scene0;
      edited.insert(edited.find('\n') + 1, "// edited in another editor\r\n");
      dir.Write("data/scene0.txt", edited);
      fs::copy_file(dir.path() / "data/texture0.bmp", dir.path() / "data/texture1.bmp",
                    fs::copy_options::overwrite_existing);  // made again on the show's device
      step = 1;
    } else if (step == 1 && Has(log, "reloaded: data/scene0.txt") &&
               Has(log, "reloaded: data/texture1.bmp")) {
      size_t base = 0;  // line 4: parameter 0's base value, after two header lines and its label
      for (int line = 0; line < 3; ++line) base = scene0.find('\n', base) + 1;
      dir.Write("data/scene0.txt", scene0.substr(0, base) + "x" + scene0.substr(base));
      step = 2;
    } else if (step == 2 && std::any_of(log.begin(), log.end(), [](const std::string& l) {
                 return l.rfind("reload failed, the show keeps its data: data/scene0.txt, line ", 0) == 0;
               })) {
      restartsBeforeBreak = restarts(log);
      step = 3;
    }
    return step == 3 && restarts(log) > restartsBeforeBreak;  // frames went on after the failure
  });
  EXPECT_EQ(step, 3) << Joined(r.log) << r.err;
  EXPECT_EQ(r.status, 0) << Joined(r.log) << r.err;
  for (const std::string& line : r.log) EXPECT_EQ(line.find("FATAL ERROR"), std::string::npos) << line;
}

}  // namespace
}  // namespace rv3
