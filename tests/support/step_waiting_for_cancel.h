// A stand-in for a long step of work (decoding, detection) that waits for its
// cancel flag, as the real steps check it now and then, and tells what it
// saw. It gives up after a while, so that a cancel that never comes fails the
// test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace rv3::testing {

class StepWaitingForCancel {
 public:
  // Runs on the worker's thread: returns once `cancel` (may be null) is set.
  void Run(const std::atomic<bool>* cancel) {
    entered_.set_value();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (cancel && cancel->load()) {
        sawCancel = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    returned = true;
  }
  // Waits until the step has begun (once).
  void WaitUntilRunning() { entered_.get_future().wait(); }

  std::atomic<bool> sawCancel{false};
  std::atomic<bool> returned{false};

 private:
  std::promise<void> entered_;
};

}  // namespace rv3::testing
