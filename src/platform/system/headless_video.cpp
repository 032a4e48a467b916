// Choosing the offscreen video driver when there is no display to talk to;
// choosing it for this process is the system's business
// (headless_video_posix.cpp, _windows.cpp).
#include "platform/system/headless_video.h"

namespace rv3 {

namespace {
bool Set(const char* value) { return value && *value; }
}  // namespace

std::string HeadlessVideoDriver(const char* videoDriver, const char* display, const char* waylandDisplay) {
  if (Set(videoDriver) || Set(display) || Set(waylandDisplay)) return "";
  return "offscreen";
}

}  // namespace rv3
