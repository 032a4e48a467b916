// Choosing the offscreen video driver when there is no display to talk to.
#include "app/host/headless_video.h"

#include <SDL.h>

#include <cstdlib>

namespace rv3 {

namespace {
bool Set(const char* value) { return value && *value; }
}  // namespace

std::string HeadlessVideoDriver(const char* videoDriver, const char* display, const char* waylandDisplay) {
  if (Set(videoDriver) || Set(display) || Set(waylandDisplay)) return "";
  return "offscreen";
}

void ChooseHeadlessVideo() {
  const std::string driver = HeadlessVideoDriver(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                 std::getenv("WAYLAND_DISPLAY"));
  // Over an empty SDL_VIDEODRIVER too, which SDL would otherwise prefer to a hint.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
}

}  // namespace rv3
