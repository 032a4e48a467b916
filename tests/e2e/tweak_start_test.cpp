// The real program with "-d": the show starts at once, without the launcher,
// and runs its looping frames with the tweak window open beside it, until a
// quit request ends it in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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

class TweakStartTest : public ::testing::Test {
 protected:
  TweakStartTest() { WriteShortShow(dir); }

  pid_t Start(const std::vector<std::string>& options) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("RV3_BATCH", "1", 1);
    if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) _exit(127);
    std::vector<std::string> args = {RV3_BINARY};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  // Waits (at most a minute) until the log holds `line` or the program ended.
  bool WaitForLogLine(pid_t pid, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Log().find(line) != std::string::npos) return true;
      if (waitpid(pid, &status_, WNOHANG) != 0) {
        exited_ = true;
        return Log().find(line) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Asks the program to quit (SDL turns SIGTERM into a quit request) and
  // returns its exit status, -1 when it had to be killed.
  int Quit(pid_t pid) {
    if (!exited_) {
      kill(pid, SIGTERM);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (waitpid(pid, &status_, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(pid, SIGKILL);
          waitpid(pid, &status_, 0);
          return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  std::string Log() const { return ReadText(dir.path() / "debug.txt"); }
  std::string Diagnostics() const {
    return "log:\n" + Log() + "\nstderr:\n" + ReadText(dir.path() / "stderr.txt");
  }

  TempDir dir;
  int status_ = 0;
  bool exited_ = false;
};

TEST_F(TweakStartTest, TheShowStartsAtOnceAndLoopsWithTheTweakWindowOpen) {
  const pid_t pid = Start({"-d"});
  const bool restarted = WaitForLogLine(pid, "reiniting demo: reset time");
  const int status = Quit(pid);
  ASSERT_TRUE(restarted) << Diagnostics();
  EXPECT_EQ(status, 0) << Diagnostics();
  const std::string log = Log();
  EXPECT_NE(log.find("global mode: d\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("clicked start button"), std::string::npos) << log;
  EXPECT_NE(log.find("loop mode: on\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("FATAL ERROR"), std::string::npos) << log;
  const std::string errors = ReadText(dir.path() / "stderr.txt");
  EXPECT_EQ(errors.find("tweak window"), std::string::npos) << errors;
}

}  // namespace
}  // namespace rv3
