// The status request from outside the running program: SIGUSR1
// (kill -USR1 <pid>) on POSIX systems (status_request_posix.cpp); Windows
// has no SIGUSR1, so there Ctrl+Break in the console (CTRL_BREAK_EVENT)
// asks instead (status_request_windows.cpp). What is printed is the
// application's business (app/host/status_signal.h).
#pragma once

namespace rv3 {

// Installs the handler (SIGUSR1, or Ctrl+Break on Windows); it only sets a
// flag.
void InstallStatusSignal();
// True once after each request.
bool TakeStatusRequest();

}  // namespace rv3
