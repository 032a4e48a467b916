// A software OpenGL driver allocates each draw's processed vertices on the
// heap and frees them at once. Above glibc's mmap threshold (128 KiB until the
// library raises it by itself) every such block is a fresh mapping whose
// pages are faulted in one by one, and freeing it unmaps them again: an
// export at 1280x720 took over 400 page faults a frame that way. With the
// threshold fixed high and the heap no longer trimmed after each free, the
// same blocks are reused. (The POSIX form is glibc's: Debian's C library.)
#include <malloc.h>

#include "platform/system/memory_reuse.h"

namespace rv3 {

void ReuseFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // glibc's upper limit on 64-bit
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace rv3
