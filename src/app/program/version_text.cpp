// The libraries' versions for `rv3 --version`.
#include "app/program/version_text.h"

#include <SDL.h>
#include <png.h>

#include "imgui.h"
#include "platform/sound/file_stream.h"
#include "platform/system/platform_library_versions.h"

#ifndef RV3_EPOXY_VERSION
// Without a build-time libepoxy version the line reads unknown; epoxy is never asked at run time,
// so its line always says "(when built)".
#define RV3_EPOXY_VERSION "unknown"
#endif

namespace rv3 {

std::string VersionText() {
  SDL_version linked{};
  // SDL is asked at run time for the version it is linked with, so a different shared library than
  // the headers' shows here.
  SDL_GetVersion(&linked);
  std::string text = std::string("rv3 ") + kProgramVersion + "\n";
  text += "  SDL " + Dotted(linked.major, linked.minor, linked.patch) + "\n";
  text += std::string("  Dear ImGui ") + ImGui::GetVersion() + "\n";
  text += "  " + sound::DecoderLibraryVersion() + "\n";
  text += std::string("  libpng ") + png_get_libpng_ver(nullptr) + "\n";
  text += PlatformLibraryVersions();
  text += "  libepoxy " RV3_EPOXY_VERSION " (when built)\n";
  return text;
}

}  // namespace rv3
