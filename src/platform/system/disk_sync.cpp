// Replacing a file whole (see disk_sync.h): the same steps on every system,
// through each system's flushes and rename.
#include "platform/system/disk_sync.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace rv3 {

int ReplaceFileWhole(const std::string& path, std::string_view text) {
  const auto ErrorCode = [] { return errno != 0 ? errno : EIO; };
  const std::string temporary = path + ".saving";
  int code = 0;
  {
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!out) return ErrorCode();
    if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size()) code = ErrorCode();
    if (code == 0) code = FlushFileToDisk(out.get());
    if (code == 0 && std::fclose(out.release()) != 0) code = ErrorCode();
  }
  if (code == 0) code = RenameOver(temporary, path);
  if (code == 0) return FlushFolderToDisk(path);
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return code;
}

}  // namespace rv3
