// The names of an author command's logs, and claiming the first free one;
// holding a file is the system's business (author_log_posix.cpp,
// author_log_windows.cpp).
#include "app/author/author_log.h"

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
    switch (HoldFileForProcess(name)) {
      case FileHold::kHeld:
        return name;
      case FileHold::kCannotOpen:
        return {};
      case FileHold::kHeldElsewhere:
        break;
    }
  }
  return {};
}

}  // namespace rv3
