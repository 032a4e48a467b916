#include "app/host/status_signal.h"

#include <atomic>
#include <csignal>

#include "engine/form1.h"
#include "platform/gfx/device.h"

namespace rv3 {
namespace {

volatile std::sig_atomic_t statusRequested = 0;

extern "C" void OnStatusSignal(int) { statusRequested = 1; }

}  // namespace

void InstallStatusSignal() {
  struct sigaction action {};
  action.sa_handler = OnStatusSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

bool TakeStatusRequest() {
  if (!statusRequested) return false;
  statusRequested = 0;
  return true;
}

std::string StatusLine(const TForm1& form) {
  return "rv3 status: running time " + std::to_string(form.Clock.runningTime) + " ms, frames " +
         std::to_string(form.Clock.renderedFrames) + ", live device objects " +
         std::to_string(gfx::RefCounted::LiveObjects());
}

}  // namespace rv3
