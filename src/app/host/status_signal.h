// The program's figures on request: when the system's status request
// arrives (platform/system/status_request.h: SIGUSR1, or Ctrl+Break on
// Windows) the running program writes one status line to standard error at
// its next turn, for scripts that watch a long run without growing its log.
#pragma once

#include <string>

#include "platform/system/status_request.h"

namespace rv3 {

class TForm1;

// "rv3 status: running time T ms, frames F, live device objects N"
std::string StatusLine(const TForm1& form);

}  // namespace rv3
