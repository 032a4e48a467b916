// The error codes (errno) that differ between the systems the tests run on,
// for the same fault.
#pragma once

#include <cerrno>

namespace rv3::testing {

// Opening a folder as a file: Linux says EISDIR; Windows' C library refuses
// the open with EACCES.
#ifdef _WIN32
inline constexpr int kOpenedAFolderAsAFile = EACCES;
#else
inline constexpr int kOpenedAFolderAsAFile = EISDIR;
#endif

}  // namespace rv3::testing
