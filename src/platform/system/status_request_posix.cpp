// The status request as SIGUSR1: the handler only sets a flag.
#include <csignal>

#include "platform/system/status_request.h"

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

}  // namespace rv3
