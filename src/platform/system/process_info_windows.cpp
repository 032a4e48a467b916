// The process's number and its console, from the C runtime's Windows forms.
#include <io.h>
#include <process.h>

#include "platform/system/process_info.h"

namespace rv3 {

long ProcessId() { return long(_getpid()); }

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }

}  // namespace rv3
