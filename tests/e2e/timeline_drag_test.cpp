// The timeline on a real tweak window: under a virtual X display the program
// runs with "-d", the pointer drags a sequence entry along the timeline and
// presses "save sequence", and the file on disk holds the moved entry with
// every other line as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/rv3_process.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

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

// The standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, int> Geometry(const std::string& display, const std::string& window) {
  std::map<std::string, int> values;
  std::istringstream lines(Output("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window));
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  }
  return values;
}

class VirtualDisplay {
 public:
  VirtualDisplay() : name_(":" + std::to_string(200 + getpid() % 300)) {
    pid_ = fork();
    if (pid_ == 0) {
      execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "2200x1200x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100 && !Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const {
    return std::system(("DISPLAY=" + name_ + " xwininfo -root >/dev/null 2>&1").c_str()) == 0;
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  pid_t pid_ = -1;
};

TEST(TimelineDragTest, AnEntryDraggedOnTheRealTweakWindowIsSavedInItsFile) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"), 0)
      << "this test needs Xvfb and xdotool (scripts/setup.sh installs them)";
  TempDir dir;
  fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  fs::remove(dir.path() / "data" / "scenetiming0.txt");
  const fs::path file = dir.Write("data/sceneseq0.txt", kSequence);
  VirtualDisplay display;
  ASSERT_TRUE(display.Ready()) << "Xvfb did not start on " << display.Name();

  // The panel's layout: the timeline fills the bottom 225 pixels of the
  // window's content below an 8-pixel margin; inside its own 8-pixel margin
  // the toolbar ("save sequence" first), then the ruler (22), the waveform
  // (36) and the lanes (20 each).
  int dragFromX = 0, dragToX = 0, laneY = 0, width = 0;
  enum { Waiting, Dragged, Saved } stage = Waiting;
  auto started = std::chrono::steady_clock::now();
  std::string note;
  const testing::Rv3Result r = testing::RunRv3(
      dir.path(), {"-d"},
      [&](const std::vector<std::string>&) {
        const auto now = std::chrono::steady_clock::now();
        if (stage == Waiting) {
          const std::string id =
              Output("DISPLAY=" + display.Name() + " xdotool search --name 'tweak control'");
          if (id.empty()) {
            started = now;
            return false;
          }
          if (now - started < std::chrono::seconds(2)) return false;  // a few pictures first
          auto g = Geometry(display.Name(), id.substr(0, id.find('\n')));
          width = g["WIDTH"];
          const int top = g["HEIGHT"] - 233;  // the timeline's child window
          laneY = g["Y"] + top + 8 + 19 + 5 + 22 + 36 + 10;
          dragFromX = g["X"] + 16 + (width - 32) * 40000 / int(kLength);  // the middle of entry 0
          dragToX = dragFromX + 100;
          const int saveX = g["X"] + 16 + 30, saveY = g["Y"] + top + 8 + 9;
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
          if (ReadAll(file) != kSequence) stage = Saved;
          return stage == Saved || now - started > std::chrono::seconds(10);
        }
        return true;
      },
      {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(stage, Saved) << "the file was not saved after: " << note << "\n" << r.err;

  const std::string saved = ReadAll(file);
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
  // 100 pixels of a timeline that shows 120 s over the window's width, give or
  // take a beat of snapping.
  const double moved = 100.0 * kLength / (width - 32);
  EXPECT_NEAR(start - 10000, moved, 600) << saved;
}

}  // namespace
}  // namespace rv3
