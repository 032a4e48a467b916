// The versions of FFmpeg's libraries that the export runs on, for
// `rv3 --version`.
#pragma once

#include <string>

namespace rv3 {

// One line per library, indented as --version lists its libraries, for
// example "  libavcodec 59.37.100\n".
std::string MediaLibraryVersions();

}  // namespace rv3
