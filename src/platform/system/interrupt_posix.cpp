// The SIGINT handler only notes the signal (nothing else is safe inside a
// handler); the application's loop looks at the note between frames.
#include <csignal>

#include "platform/system/interrupt.h"

namespace rv3 {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

void WatchInterrupt() {
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  if (current.sa_handler == SIG_IGN) return;  // started in the background
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return interrupted != 0; }

}  // namespace rv3
