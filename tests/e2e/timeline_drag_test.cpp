// The timeline on a real tweak window: under a virtual X display the program
// runs with "-d", the pointer drags a sequence entry along the timeline and
// presses "save sequence" where the panel says its parts are, and the file on disk holds the moved entry with
// every other line as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_file.h"
#include "support/real_tweak_window.h"
#include "support/rv3_process.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"
#include "tweak/timeline_layout.h"
#include "tweak/timeline_view.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TimelinePanelPlaces;
using testing::VirtualDisplay;

constexpr uint32_t kLength = 120000;

// Two entries in one lane, a comment and a separator that says something.
const std::string kSequence =
    "// timeline drag test\r\n"
    "drag show\r\n"
    "// length\r\n"
    "120000\r\n"
    "// ratio\r\n"
    "8\r\n"
    "// music\r\n"
    "data/music.ogg\r\n"
    "// entries\r\n"
    "0\r\n10000\r\n70000\r\n0,5000\r\n0\r\n0\r\n0\r\n0\r\n~~~~ the long one\r\n"
    "1\r\n80000\r\n110000\r\n0,5000\r\n0\r\n0\r\n0\r\n0\r\n~~~~ the short one\r\n";

TEST(TimelineDragTest, AnEntryDraggedOnTheRealTweakWindowIsSavedInItsFile) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"), 0)
      << "this test needs Xvfb and xdotool (scripts/setup.sh installs them)";
  TempDir dir;
  fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  fs::remove(dir.path() / "data" / "scenetiming0.txt");
  const fs::path file = dir.Write("data/sceneseq0.txt", kSequence);
  VirtualDisplay display;
  ASSERT_TRUE(display.Ready()) << "Xvfb did not start on " << display.Name();

  // The panel reports where its parts lie (window pixels) in the log under
  // RV3_LOG_TIMELINE_LAYOUT; the view fits the whole show at first.
  int dragFromX = 0, dragToX = 0, laneY = 0;
  double msPerPixel = 0;
  enum { Waiting, Dragged, Saved } stage = Waiting;
  auto started = std::chrono::steady_clock::now();
  std::string note;
  const testing::Rv3Result r = testing::RunRv3(
      dir.path(), {"-d"},
      [&](const std::vector<std::string>& log) {
        const auto now = std::chrono::steady_clock::now();
        if (stage == Waiting) {
          const std::string id = testing::WindowId(display.Name(), "tweak control");
          const std::optional<TimelinePanelPlaces> panel = testing::LastTimelinePlaces(log);
          if (id.empty() || !panel) {
            started = now;
            return false;
          }
          if (now - started < std::chrono::seconds(2)) return false;  // a few pictures first
          auto g = testing::WindowGeometry(display.Name(), id);
          const TimelineView view = FitWhole(kLength, panel->ruler[2]);
          msPerPixel = view.MsPerPixel;
          laneY = g["Y"] + int(panel->lanes[1] + kTimelineMaxLaneHeight / 2);  // lane 0
          dragFromX = g["X"] + int(panel->ruler[0] + view.ToPixel(40000));     // the middle of entry 0
          dragToX = dragFromX + 100;
          const int saveX = g["X"] + int(TimelinePanelPlaces::CentreX(panel->save));
          const int saveY = g["Y"] + int(TimelinePanelPlaces::CentreY(panel->save));
          std::ostringstream drag;
          drag << "DISPLAY=" << display.Name() << " xdotool mousemove " << dragFromX << " " << laneY
               << " sleep 0.3 mousedown 1 sleep 0.2";
          for (int step = 1; step <= 5; ++step)
            drag << " mousemove " << dragFromX + step * 20 << " " << laneY << " sleep 0.1";
          drag << " sleep 0.2 mouseup 1 sleep 0.3 mousemove " << saveX << " " << saveY
               << " sleep 0.3 click 1";
          note = drag.str();
          if (std::system(drag.str().c_str()) != 0) return true;
          stage = Dragged;
          started = now;
          return false;
        }
        if (stage == Dragged) {
          if (testing::ReadWhole(file) != kSequence) stage = Saved;
          return stage == Saved || now - started > std::chrono::seconds(10);
        }
        return true;
      },
      {{"SDL_VIDEODRIVER", "x11"},
       {"DISPLAY", display.Name()},
       {"SDL_AUDIODRIVER", "dummy"},
       {"RV3_LOG_TIMELINE_LAYOUT", "1"}});
  ASSERT_EQ(stage, Saved) << "the file was not saved after: " << note << "\n" << r.err;

  const std::string saved = testing::ReadWhole(file);
  // Lines 11 and 12 hold entry 0's window; nothing else changed.
  std::vector<std::string> before, after;
  for (auto [text, lines] : {std::pair{&kSequence, &before}, std::pair{&saved, &after}}) {
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) lines->push_back(line);
  }
  ASSERT_EQ(after.size(), before.size()) << saved;
  for (size_t i = 0; i < before.size(); ++i)
    if (i != 10 && i != 11) {
      EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
  const int start = std::stoi(after[10]), end = std::stoi(after[11]);
  EXPECT_EQ(after[10].back(), '\r');
  EXPECT_EQ(end - start, 60000) << "the drag moved the entry without changing its length";
  // 100 pixels of the fitted timeline, give or take a beat of snapping.
  const double moved = 100.0 * msPerPixel;
  EXPECT_NEAR(start - 10000, moved, 600) << saved;
}

}  // namespace
}  // namespace rv3
