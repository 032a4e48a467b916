// The C library's handling of large freed blocks, set once per process:
// glibc's thresholds on Linux (memory_reuse_posix.cpp); Windows' heap
// already keeps freed blocks for reuse (memory_reuse_windows.cpp).
#pragma once

namespace rv3 {

// Keeps large freed blocks in the heap for the next allocation of that size
// instead of handing them back to the system.
void ReuseFreedMemory();

}  // namespace rv3
