// Windows' forms of the flushes (see disk_sync.h): FlushFileBuffers under
// _commit for a file; a folder cannot be opened for flushing there, so the
// rename itself is written through to the disk before it returns.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "platform/system/disk_sync.h"

namespace rv3 {

namespace {

int ErrorCode() { return errno != 0 ? errno : EIO; }

// The errno value closest to a failed call's Windows error.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

}  // namespace

int FlushFileToDisk(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return ErrorCode();
  if (::_commit(::_fileno(file)) != 0) return ErrorCode();
  return 0;
}

int RenameOver(const std::string& from, const std::string& to) {
  const std::filesystem::path source = std::filesystem::u8path(from), target = std::filesystem::u8path(to);
  if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return ErrnoOf(GetLastError());
  return 0;
}

int FlushFolderToDisk(const std::string&) { return 0; }

}  // namespace rv3
