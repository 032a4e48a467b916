// Holding a file on Windows: a lock on one byte far past the end of
// the file marks it as held. Windows' locks bar reading and writing the
// locked range, so the byte lies where the file never reaches; the lock goes
// with the process, also when it is killed.
#include <windows.h>

#include "platform/system/file_hold.h"

namespace rv3 {

FileHold HoldFileForProcess(const std::filesystem::path& file) {
  // Opened without truncating, shared: the file itself is written through
  // another handle.
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FileHold::kCannotOpen;
  OVERLAPPED farAway{};
  farAway.OffsetHigh = 0x7fffffff;
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &farAway))
    return FileHold::kHeld;  // the handle stays open: the claim lasts the process
  CloseHandle(h);
  return FileHold::kHeldElsewhere;
}

}  // namespace rv3
