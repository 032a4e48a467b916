// A new entry made on a real tweak window: under a virtual X display the
// program runs with "-d"; a click on the timeline's ruler moves the play head,
// Insert adds an entry there, its start is typed into the entry's start box
// and "save sequence" is pressed. The sequence file then holds exactly one
// new block, written in the file's own style, and every other byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_file.h"
#include "support/real_tweak_window.h"
#include "support/rv3_process.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"
#include "tweak/timeline_view.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TimelinePanelPlaces;
using testing::VirtualDisplay;

constexpr uint32_t kShowLengthMs = 120000;

// Two entries with comments, CR LF line ends, blanks after a number and a
// separator that says something: the new block must copy none of it wrongly.
const std::string kEntryShowSequence =
    "// new entry test\r\n"
    "entry show\r\n"
    "// length\r\n"
    "120000\r\n"
    "// ratio\r\n"
    "8\r\n"
    "// music\r\n"
    "data/music.ogg\r\n"
    "// entries\r\n"
    "0\r\n0\r\n50000\r\n0,5000 \r\n0\r\n0\r\n0\r\n0\r\n~~~~ the opening\r\n"
    "1\r\n50000\r\n110000\r\n1,0000\r\n0\r\n0\r\n0\r\n0\r\n~~~~ the close\r\n";

constexpr double kPlayHeadMs = 60000;         // where the ruler is clicked
constexpr const char* kTypedStart = "58765";  // before the new entry's end wherever the beat falls

std::vector<std::string> LinesWithEnds(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

TEST(TimelineNewEntryTest, AnEntryAddedAndTypedOnTheRealTweakWindowIsSavedAsOneNewBlock) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"), 0)
      << "this test needs Xvfb and xdotool (scripts/setup.sh installs them)";
  TempDir dir;
  fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  fs::remove(dir.path() / "data" / "scenetiming0.txt");
  const fs::path file = dir.Write("data/sceneseq0.txt", kEntryShowSequence);
  VirtualDisplay display;
  ASSERT_TRUE(display.Ready()) << "Xvfb did not start on " << display.Name();

  enum { Waiting, Added, Typed, Saved } stage = Waiting;
  auto since = std::chrono::steady_clock::now();
  std::map<std::string, int> window;
  std::string sent;
  auto send = [&](const std::string& events) {
    sent += events + "\n";
    return std::system(("DISPLAY=" + display.Name() + " xdotool " + events).c_str()) == 0;
  };
  const testing::Rv3Result r = testing::RunRv3(
      dir.path(), {"-d"},
      [&](const std::vector<std::string>& log) {
        const auto now = std::chrono::steady_clock::now();
        const std::optional<TimelinePanelPlaces> panel = testing::LastTimelinePlaces(log);
        switch (stage) {
          case Waiting: {
            const std::string id = testing::WindowId(display.Name(), "tweak control");
            if (id.empty() || !panel) {
              since = now;
              return false;
            }
            if (now - since < std::chrono::seconds(2)) return false;  // a few pictures first
            window = testing::WindowGeometry(display.Name(), id);
            // The view fits the whole show at first. The ruler's click gives
            // the timeline the keyboard.
            const TimelineView view = FitWhole(kShowLengthMs, panel->ruler[2]);
            std::ostringstream events;
            events << "mousemove " << window["X"] + int(panel->ruler[0] + view.ToPixel(kPlayHeadMs)) << " "
                   << window["Y"] + int(TimelinePanelPlaces::CentreY(panel->ruler))
                   << " sleep 0.3 click 1 sleep 0.3 key Insert";
            if (!send(events.str())) return true;
            stage = Added;
            since = now;
            return false;
          }
          case Added: {
            // The new entry is the edited one: its start box shows. Ctrl+A and
            // Return are held for a while: ImGui reads keys as held or not once a
            // frame, so a press and release within one frame would be lost.
            if (!panel || panel->start[2] <= 0) return now - since > std::chrono::seconds(10);
            std::ostringstream events;
            events << "mousemove " << window["X"] + int(TimelinePanelPlaces::CentreX(panel->start)) << " "
                   << window["Y"] + int(TimelinePanelPlaces::CentreY(panel->start))
                   << " sleep 0.3 click 1 sleep 0.3 keydown ctrl+a sleep 0.2 keyup ctrl+a sleep 0.1 type "
                      "--delay 50 "
                   << kTypedStart << " && DISPLAY=" << display.Name()
                   << " xdotool sleep 0.2 keydown Return sleep 0.2 keyup Return sleep 0.5 mousemove "
                   << window["X"] + int(TimelinePanelPlaces::CentreX(panel->save)) << " "
                   << window["Y"] + int(TimelinePanelPlaces::CentreY(panel->save)) << " sleep 0.3 click 1";
            if (!send(events.str())) return true;
            stage = Typed;
            since = now;
            return false;
          }
          case Typed:
            if (testing::ReadWhole(file) != kEntryShowSequence) stage = Saved;
            return stage == Saved || now - since > std::chrono::seconds(10);
          case Saved:
            return true;
        }
        return true;
      },
      {{"SDL_VIDEODRIVER", "x11"},
       {"DISPLAY", display.Name()},
       {"SDL_AUDIODRIVER", "dummy"},
       {"RV3_LOG_TIMELINE_LAYOUT", "1"}});
  ASSERT_EQ(stage, Saved) << "the file was not saved after:\n" << sent << r.err;

  // Every line of the file as it was, and one block of nine more.
  const std::vector<std::string> before = LinesWithEnds(kEntryShowSequence);
  const std::vector<std::string> after = LinesWithEnds(testing::ReadWhole(file));
  ASSERT_EQ(after.size(), before.size() + 9) << testing::ReadWhole(file);
  std::size_t same = 0;
  while (same < before.size() && after[same] == before[same]) ++same;
  for (std::size_t i = same; i < before.size(); ++i) EXPECT_EQ(after[i + 9], before[i]) << "line " << i + 10;
  const std::vector<std::string> block(after.begin() + same, after.begin() + same + 9);
  // The new entry is drawn last, so its block comes after the others.
  EXPECT_EQ(same, before.size());

  // The preset chosen in the tweak window (the first, at start), the typed
  // start, an end a bar after the play head, the show's own clock; numbers in
  // the file's style: CR LF, a decimal comma with four places, no copied
  // blanks or words.
  EXPECT_EQ(block[0], "0\r\n");
  EXPECT_EQ(block[1], std::string(kTypedStart) + "\r\n") << "the typed start";
  const int end = std::stoi(block[2]);
  EXPECT_GT(end, kPlayHeadMs) << block[2];
  EXPECT_LT(end, kPlayHeadMs + 10000) << block[2];
  EXPECT_EQ(block[2], std::to_string(end) + "\r\n");
  EXPECT_EQ(block[3], "1,0000\r\n");
  for (int row = 4; row < 8; ++row) EXPECT_EQ(block[row], "0\r\n") << "row " << row;
  EXPECT_EQ(block[8], "~~~~\r\n");
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "saved: data/sceneseq0.txt"), r.log.end());
}

}  // namespace
}  // namespace rv3
