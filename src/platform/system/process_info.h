// Facts about the running process that its files and messages use: its
// number, for names no other run takes, and whether standard error is a
// terminal, for progress shown in place (process_info_posix.cpp,
// process_info_windows.cpp).
#pragma once

namespace rv3 {

// The process's identifier.
long ProcessId();

// True when standard error goes to a terminal (a console on Windows).
bool StandardErrorIsTerminal();

}  // namespace rv3
