// The status request on Windows, which has no SIGUSR1: Ctrl+Break in the
// console, or GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, group) from a script
// that started rv3 in a process group of its own. The console control
// handler runs on a thread of its own and only sets a flag; the program goes
// on running (Ctrl+Break would otherwise end it).
#include <windows.h>

#include <atomic>

#include "platform/system/status_request.h"

namespace rv3 {
namespace {

std::atomic<bool> statusRequested{false};

BOOL WINAPI OnCtrlBreak(DWORD event) {
  if (event != CTRL_BREAK_EVENT) return FALSE;  // the next handler's
  statusRequested = true;
  return TRUE;
}

}  // namespace

void InstallStatusSignal() { SetConsoleCtrlHandler(OnCtrlBreak, TRUE); }

bool TakeStatusRequest() { return statusRequested.exchange(false); }

}  // namespace rv3
