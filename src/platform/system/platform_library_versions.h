// The lines of `rv3 --version` that differ by system: the font lookup
// (fontconfig) on Linux (platform_library_versions_posix.cpp); on Windows the
// shipped fonts and the libraries linked into rv3.exe that the other lines
// do not name (platform_library_versions_windows.cpp).
#pragma once

#include <string>

namespace rv3 {

// "major.minor.patch"
inline std::string Dotted(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Lines of the form "  name version\n".
std::string PlatformLibraryVersions();

}  // namespace rv3
