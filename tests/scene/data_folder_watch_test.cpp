// The data folder's watch on real files in a temporary folder: changed, new
// and removed files are reported once, after the interval; a file the program
// wrote itself is not.
#include "scene/data_folder_watch.h"

#include <gmock/gmock.h>

#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WatchTest : public ::testing::Test {
 protected:
  // The files the watch finds when it starts.
  void WriteFiles() {
    dir.Write("data/scene0.txt", "first");
    dir.Write("data/scene1.txt", "second");
  }
  // Moves the file's time on by a second, as a save a second later would.
  void Later(const std::string& relative) {
    const fs::path p = dir.path() / relative;
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(1));
  }
  TempDir dir{true};
  DataFolderWatch watch{(WriteFiles(), "data"), 1000, 250};
};

TEST_F(WatchTest, NothingChangedNothingReported) { EXPECT_THAT(watch.Poll(1250), IsEmpty()); }

TEST_F(WatchTest, AChangeIsReportedOnceAfterTheInterval) {
  dir.Write("data/scene1.txt", "second, longer");
  EXPECT_THAT(watch.Poll(1249), IsEmpty());  // not yet time to look
  EXPECT_THAT(watch.Poll(1250), ElementsAre("data/scene1.txt"));
  EXPECT_THAT(watch.Poll(1500), IsEmpty());
}

TEST_F(WatchTest, ANewTimeWithTheSameSizeCounts) {
  dir.Write("data/scene0.txt", "FIRST");
  Later("data/scene0.txt");
  EXPECT_THAT(watch.Poll(1300), ElementsAre("data/scene0.txt"));
}

TEST_F(WatchTest, NewAndRemovedFilesCountInNameOrder) {
  dir.Write("data/texture0.bmp", "BM");
  fs::remove(dir.path() / "data/scene0.txt");
  EXPECT_THAT(watch.Poll(1300), ElementsAre("data/scene0.txt", "data/texture0.bmp"));
}

TEST_F(WatchTest, TheTickCounterMayWrap) {
  DataFolderWatch wrapping("data", 0xFFFFFF00u, 250);
  dir.Write("data/scene1.txt", "changed over the wrap");
  EXPECT_THAT(wrapping.Poll(0xFFFFFFF0u), IsEmpty());
  EXPECT_THAT(wrapping.Poll(0x00000100u), ElementsAre("data/scene1.txt"));
}

TEST_F(WatchTest, AFileTheProgramWroteIsNotReported) {
  dir.Write("data/scene0.txt", "saved by the tweak window");
  watch.Acknowledge(dir.path() / "data" / "scene0.txt");  // spelled as the window spells it
  dir.Write("data/scene1.txt", "edited elsewhere");
  EXPECT_THAT(watch.Poll(1300), ElementsAre("data/scene1.txt"));
}

}  // namespace
}  // namespace rv3::testing
