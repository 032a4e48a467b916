// A file's modification time and size, read in one look, by which the data
// folder's watch notices changes. One source file per system reads it
// (file_stamp_posix.cpp, file_stamp_windows.cpp).
#pragma once

#include <cstdint>
#include <filesystem>

namespace rv3 {

struct FileStamp {
  int64_t seconds = 0, nanoseconds = 0;  // modification time
  int64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; false for anything else, or a file that is gone.
bool ReadFileStamp(const std::filesystem::path& path, FileStamp& stamp);

}  // namespace rv3
