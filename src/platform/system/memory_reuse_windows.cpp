// Windows' heap keeps freed blocks for reuse by itself, and mingw-w64's C
// library has no mallopt: nothing to set (see memory_reuse.h).
#include "platform/system/memory_reuse.h"

namespace rv3 {

void ReuseFreedMemory() {}

}  // namespace rv3
