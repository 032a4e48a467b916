// A virtual X display for the tests that drive a real window: Xvfb chooses a
// free display number itself (-displayfd), so tests and other programs that
// run Xvfb at the same time never meet on one display. One display at a time
// among the test processes (a lock file held while it lives): two started
// together by ctest have left one rv3 without its X connection.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace rv3::testing {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "2200x1200x24") {
    lock_ = open("/tmp/rv3-tests-virtual-display.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(numberPipe[0]);
      const std::string fd = std::to_string(numberPipe[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             nullptr);
      _exit(127);
    }
    close(numberPipe[1]);
    // Xvfb writes the display's number and a newline once it accepts clients.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(numberPipe[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (lock_ >= 0) close(lock_);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // The display answers: its root window can be looked at.
  bool Ready() const {
    return !name_.empty() &&
           std::system(("DISPLAY=" + name_ + " xwininfo -root >/dev/null 2>&1").c_str()) == 0;
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  pid_t pid_ = -1;
  int lock_ = -1;
};

}  // namespace rv3::testing
