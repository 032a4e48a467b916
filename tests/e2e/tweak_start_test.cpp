// The real program with "-d": the show starts at once, without the launcher,
// and runs its looping frames with the tweak window open beside it, until a
// quit request ends it in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "rv3_process.h"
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
  const std::vector<std::string> lines = {"// tweak test show",
                                          "tweak test show",
                                          "// total running time (ms)",
                                          "1500",
                                          "// letterbox ratio",
                                          "8",
                                          "// music file",
                                          "data/music.ogg",
                                          "// entries",
                                          "0",
                                          "0",
                                          "1500",
                                          "1,0000",
                                          "0",
                                          "0",
                                          "0,0000",
                                          "0,0000",
                                          "~~~~~~~~"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  dir.Write("data/sceneseq0.txt", text);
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

}  // namespace
}  // namespace rv3
