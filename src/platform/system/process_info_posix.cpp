// The process's number and its terminal, from the POSIX calls.
#include <unistd.h>

#include "platform/system/process_info.h"

namespace rv3 {

long ProcessId() { return long(getpid()); }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace rv3
