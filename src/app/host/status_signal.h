// The program's figures on request: SIGUSR1 (kill -USR1 <pid>) makes the
// running program write one status line to standard error at its next turn,
// for scripts that watch a long run without growing its log. Windows has no
// SIGUSR1: there Ctrl+Break in the console (CTRL_BREAK_EVENT) asks instead.
#pragma once

#include <string>

namespace rv3 {

class TForm1;

// Installs the SIGUSR1 handler (Windows: the Ctrl+Break handler); the
// handler only sets a flag.
void InstallStatusSignal();
// True once after each signal.
bool TakeStatusRequest();
// "rv3 status: running time T ms, frames F, live device objects N"
std::string StatusLine(const TForm1& form);

}  // namespace rv3
