// A file's stamp from one stat call (see file_stamp.h).
#include <sys/stat.h>

#include "platform/system/file_stamp.h"

namespace rv3 {

bool ReadFileStamp(const std::filesystem::path& path, FileStamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp = {int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), int64_t(st.st_size)};
  return true;
}

}  // namespace rv3
