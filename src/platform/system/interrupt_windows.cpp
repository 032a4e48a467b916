// Ctrl+C on Windows: a console control handler,
// which runs on a thread of its own, only notes the request; the
// application's loop looks at the note between frames.
#include <windows.h>

#include <atomic>

#include "platform/system/interrupt.h"

namespace rv3 {
namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI OnCtrlC(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;  // the next handler's
  interrupted = true;
  return TRUE;
}

}  // namespace

void WatchInterrupt() { SetConsoleCtrlHandler(OnCtrlC, TRUE); }

bool Interrupted() { return interrupted; }

}  // namespace rv3
