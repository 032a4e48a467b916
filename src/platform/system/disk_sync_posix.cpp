// fsync of a written file and of the folder that holds it (see disk_sync.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/system/disk_sync.h"

namespace rv3 {

namespace {

// A failed call that left errno at 0 still reports a nonzero code.
int ErrorCode() { return errno != 0 ? errno : EIO; }

}  // namespace

int FlushFileToDisk(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return ErrorCode();
  // fflush only hands the buffer to the kernel; fsync waits until the file's data is on the disk.
  if (::fsync(::fileno(file)) != 0) return ErrorCode();
  return 0;
}

int RenameOver(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) != 0 ? ErrorCode() : 0;
}

int FlushFolderToDisk(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare name such as "save.txt" has no parent, so the current folder is flushed.
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  errno = 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorCode();
  // The result is taken before close, so close's own errno cannot replace it.
  const int code = ::fsync(fd) != 0 ? ErrorCode() : 0;
  ::close(fd);
  return code;
}

}  // namespace rv3
