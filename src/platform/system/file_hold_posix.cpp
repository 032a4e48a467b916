// Holding a file on POSIX systems: an exclusive advisory lock on the
// open file marks it as held; the lock goes with the process, also when it
// is killed.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/system/file_hold.h"

namespace rv3 {

FileHold HoldFileForProcess(const std::filesystem::path& file) {
  // Opened without truncating: a file another run holds stays as it is.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return FileHold::kCannotOpen;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    return FileHold::kHeld;  // fd stays open: the claim lasts the process
  ::close(fd);
  return FileHold::kHeldElsewhere;
}

}  // namespace rv3
