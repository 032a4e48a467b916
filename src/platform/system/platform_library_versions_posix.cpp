// fontconfig's version, as the library reports it at run time.
#include <fontconfig/fontconfig.h>

#include "platform/system/platform_library_versions.h"

namespace rv3 {

std::string PlatformLibraryVersions() {
  const int fc = FcGetVersion();  // major * 10000 + minor * 100 + revision
  return "  fontconfig " + Dotted(fc / 10000, fc / 100 % 100, fc % 100) + "\n";
}

}  // namespace rv3
