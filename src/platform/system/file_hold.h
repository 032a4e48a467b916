// Marking a file as held by this process until it ends, so that a second
// process finds it taken: an advisory lock on POSIX systems
// (file_hold_posix.cpp), a lock on a byte past the end on Windows
// (file_hold_windows.cpp). Which files are held is the caller's business.
#pragma once

#include <filesystem>

namespace rv3 {

enum class FileHold { kHeld, kHeldElsewhere, kCannotOpen };
// Opens `file` (creating it, keeping what it holds) and marks it as held by
// this process until the process ends, unless another holder has it; a
// second hold of the same file in one process finds it held elsewhere too.
FileHold HoldFileForProcess(const std::filesystem::path& file);

}  // namespace rv3
