// FFmpeg's libraries as loaded at run time (not as they were when built).
#include "app/export/media_library_versions.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace rv3 {
namespace {

// FFmpeg packs a version as major << 16 | minor << 8 | micro.
std::string Line(const char* name, unsigned version) {
  return std::string("  ") + name + " " + std::to_string(version >> 16) + "." +
         std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF) + "\n";
}

}  // namespace

std::string MediaLibraryVersions() {
  return Line("libavformat", avformat_version()) + Line("libavcodec", avcodec_version()) +
         Line("libswscale", swscale_version()) + Line("libswresample", swresample_version());
}

}  // namespace rv3
