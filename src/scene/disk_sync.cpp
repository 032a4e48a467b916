// fsync of a written file and of the folder that holds it (see disk_sync.h).
#include "scene/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

namespace rv3 {

namespace {

// A failing call may leave errno at 0; EIO then makes sure a failed step never returns 0, which
// callers take as success.
int ErrorCode() { return errno != 0 ? errno : EIO; }

}  // namespace

int FlushFileToDisk(std::FILE* file) {
  errno = 0;
  // fflush must come first: it hands stdio's buffered bytes to the system, and only then can fsync
  // on the descriptor push them to the disk.
  if (std::fflush(file) != 0) return ErrorCode();
  if (::fsync(::fileno(file)) != 0) return ErrorCode();
  return 0;
}

int FlushFolderToDisk(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name such as "x.txt" has an empty parent, so the working folder "." is flushed.
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  errno = 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorCode();
  const int code = ::fsync(fd) != 0 ? ErrorCode() : 0;
  ::close(fd);
  return code;
}

// Nothing touches `path` before the rename, so an error up to and including the rename removes the
// temporary and leaves the old file whole.
int ReplaceFileWhole(const std::string& path, std::string_view text) {
  const std::string temporary = path + ".saving";
  int code = 0;
  {
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!out) return ErrorCode();
    if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size()) code = ErrorCode();
    if (code == 0) code = FlushFileToDisk(out.get());
    // release() hands the stream to fclose alone, so the deleter does not close it a second time,
    // and an error fclose reports is still returned.
    if (code == 0 && std::fclose(out.release()) != 0) code = ErrorCode();
  }
  if (code == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) code = ErrorCode();
  if (code == 0) return FlushFolderToDisk(path);
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return code;
}

}  // namespace rv3
