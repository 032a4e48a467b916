// Runs the real rv3 executable (RV3_BINARY) in a folder, headless: SDL's
// offscreen video and disk audio, message boxes on standard error. Collects
// the exit status, standard output and error, and the log it wrote.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rv3::testing {

struct Rv3Result {
  int status = -1;  // exit status; -1 when it did not end by itself
  std::string out, err;
  std::vector<std::string> log;  // debug.txt, CR LF removed
};

inline std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a log in `folder`: debug.txt, or an author command's own.
inline std::vector<std::string> ReadLog(const std::filesystem::path& folder,
                                        const std::string& name = "debug.txt") {
  std::vector<std::string> lines;
  std::istringstream in(ReadWhole(folder / name));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Starts rv3 with `args` in `folder`. While it runs, `watch` is asked every
// 20 ms (with the log so far) whether to send `stopSignal` (SIGTERM, which
// SDL turns into a quit request as a window manager's close would, or
// SIGINT, Ctrl+C). A run that is still going
// after 60 s is killed and reported with status -1. `env` overrides the
// headless environment above, variable by variable.
inline Rv3Result RunRv3(const std::filesystem::path& folder, const std::vector<std::string>& args,
                        const std::function<bool(const std::vector<std::string>&)>& watch = {},
                        const std::vector<std::pair<std::string, std::string>>& env = {},
                        int stopSignal = SIGTERM) {
  const std::filesystem::path outFile = folder / "rv3.out", errFile = folder / "rv3.err";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("RV3_BATCH", "1", 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // Under the leak checker, its list of used suppressions would mix with the
    // program's own standard error.
    const char* lsan = getenv("LSAN_OPTIONS");
    setenv("LSAN_OPTIONS",
           ((lsan ? std::string(lsan) + ":" : std::string()) + "print_suppressions=0").c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(RV3_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RV3_BINARY, argv.data());
    _exit(127);
  }
  Rv3Result r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool signalled = false;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    if (watch && !signalled && watch(ReadLog(folder))) {
      kill(pid, stopSignal);
      signalled = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.out = ReadWhole(outFile);
  // SDL's disk audio driver announces itself on standard error; that is not
  // the program's output.
  std::istringstream err(ReadWhole(errFile));
  for (std::string line; std::getline(err, line);)
    if (line.rfind("CRITICAL: ", 0) != 0) r.err += line + "\n";
  r.log = ReadLog(folder);
  return r;
}

}  // namespace rv3::testing
