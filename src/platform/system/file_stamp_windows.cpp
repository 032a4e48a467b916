// A file's stamp from one GetFileAttributesExW call (see file_stamp.h). The
// time is kept in Windows' own units: 100 ns since 1601.
#include <windows.h>

#include "platform/system/file_stamp.h"

namespace rv3 {

bool ReadFileStamp(const std::filesystem::path& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return false;
  const int64_t ticks =
      (int64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  stamp = {ticks / 10'000'000, (ticks % 10'000'000) * 100,
           (int64_t(data.nFileSizeHigh) << 32) | int64_t(data.nFileSizeLow)};
  return true;
}

}  // namespace rv3
