// The names of the logs beside debug.txt, and claiming the first free one;
// holding a file is the system's business (platform/system/file_hold.h).
#include "app/program/log_claim.h"

#include "platform/system/file_hold.h"

namespace rv3 {

namespace {
constexpr int kMaxParallelRuns = 64;
}  // namespace

std::filesystem::path LogFileName(const std::filesystem::path& sessionLog, const std::string& command,
                                  int n) {
  std::string name = sessionLog.stem().string();
  if (!command.empty()) name.append("-").append(command);
  if (n > 1) name.append("-").append(std::to_string(n));
  return sessionLog.parent_path() / (name + sessionLog.extension().string());
}

std::filesystem::path ClaimLogFile(const std::filesystem::path& sessionLog, const std::string& command) {
  for (int n = 1; n <= kMaxParallelRuns; ++n) {
    const std::filesystem::path name = LogFileName(sessionLog, command, n);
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
