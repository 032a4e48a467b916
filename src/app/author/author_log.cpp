// Claiming an author command's log: an exclusive advisory lock on the open
// file marks it as held; the lock goes with the process, also when it is killed.
#include "app/author/author_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rv3 {

namespace {
constexpr int kMaxParallelRuns = 64;
}  // namespace

std::filesystem::path AuthorLogName(const std::filesystem::path& sessionLog, const std::string& command,
                                    int n) {
  const std::string suffix = n > 1 ? "-" + std::to_string(n) : "";
  return sessionLog.parent_path() / ("debug-" + command + suffix + ".txt");
}

std::filesystem::path ClaimAuthorLog(const std::filesystem::path& sessionLog, const std::string& command) {
  for (int n = 1; n <= kMaxParallelRuns; ++n) {
    const std::filesystem::path name = AuthorLogName(sessionLog, command, n);
    // Opened without truncating: a file another run holds stays as it is.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return name;  // fd stays open: the claim lasts the process
    ::close(fd);
  }
  return {};
}

}  // namespace rv3
