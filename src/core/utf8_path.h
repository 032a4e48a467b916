// File names travel through rv3 as UTF-8 strings. std::filesystem takes a
// plain char string in the system's narrow encoding (the ANSI code page on
// Windows) but char8_t as UTF-8 everywhere: these two go that way.
#pragma once

#include <filesystem>
#include <string>

namespace rv3 {

inline std::filesystem::path PathFromUtf8(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace rv3
