// The environment from Windows' wide strings, turned into UTF-8 (the narrow
// getenv answers in the ANSI code page, which loses other characters).
#include <cstdlib>
#include <filesystem>

#include "platform/system/environment.h"

namespace rv3 {

std::string EnvironmentVariable(const char* name) {
  const std::wstring wideName = std::filesystem::path(name).wstring();
  const wchar_t* value = _wgetenv(wideName.c_str());
  if (!value) return "";
  const std::u8string text = std::filesystem::path(value).u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace rv3
