// On Windows every library is linked into rv3.exe: zlib reports its version;
// the others' versions are the ones the build found (RV3_STATIC_LIBRARIES,
// "name version" pairs separated by commas).
#include <zlib.h>

#include <sstream>

#include "platform/system/platform_library_versions.h"

#ifndef RV3_STATIC_LIBRARIES
#define RV3_STATIC_LIBRARIES ""
#endif

namespace rv3 {

std::string PlatformLibraryVersions() {
  std::string lines = std::string("  zlib ") + zlibVersion() + "\n";
  std::istringstream pairs(RV3_STATIC_LIBRARIES);
  for (std::string pair; std::getline(pairs, pair, ',');)
    if (!pair.empty()) lines += "  " + pair + " (when built)\n";
  lines += "  fonts: DejaVu Sans, DejaVu Sans Mono, Liberation Serif (shipped in fonts/)\n";
  return lines;
}

}  // namespace rv3
