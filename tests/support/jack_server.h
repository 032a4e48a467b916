// A JACK server of the test's own on JACK's dummy driver (no sound card
// needed), under a name no other run uses; the test's JACK clients find it
// through JACK_DEFAULT_SERVER. Stopped (and its process reaped) on Stop or
// at the end of the test.
#pragma once

#include <jack/jack.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/env_var.h"

namespace rv3::testing {

class JackServer {
 public:
  // A period of 256 frames at 48 kHz: messages are handed on every 5.3 ms.
  // The server runs synchronously: each period waits for every client, so
  // a client slowed by a loaded machine is not skipped (JACK would hand its
  // reader the late client's previous buffer again).
  explicit JackServer(const std::string& name) : name_(name + "-" + std::to_string(getpid())) {
    SetEnv("JACK_DEFAULT_SERVER", name_.c_str(), true);
    SetEnv("JACK_NO_AUDIO_RESERVATION", "1", true);
  }
  ~JackServer() { Stop(); }

  // Starts jackd and waits until a client can connect; false after 10 s.
  bool Start() {
    // Its library's complaints while the server starts are no news.
    jack_set_error_function([](const char*) {});
    pid_ = fork();
    if (pid_ == 0) {
      freopen(LogFile().c_str(), "w", stdout);
      freopen(LogFile().c_str(), "a", stderr);
      execlp("jackd", "jackd", "--no-realtime", "--sync", "--timeout", "2000", "-n", name_.c_str(), "-d",
             "dummy", "-r", "48000", "-p", "256", static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      jack_status_t status{};
      if (jack_client_t* c = jack_client_open("rv3-test-probe", JackNoStartServer, &status)) {
        jack_client_close(c);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    std::remove(LogFile().c_str());
  }

  const std::string& Name() const { return name_; }
  // jackd's own output, kept while it runs for a failing test's reader.
  std::string LogFile() const { return "/tmp/" + name_ + ".log"; }

 private:
  std::string name_;
  pid_t pid_ = -1;
};

}  // namespace rv3::testing
