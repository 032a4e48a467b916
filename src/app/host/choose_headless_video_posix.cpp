// Without X11 or Wayland, SDL's offscreen driver (EGL on the GPU or on
// Mesa's software renderer).
#include <SDL.h>

#include <cstdlib>

#include "app/host/headless_video.h"

namespace rv3 {

void ChooseHeadlessVideo() {
  const std::string driver = HeadlessVideoDriver(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                 std::getenv("WAYLAND_DISPLAY"));
  // Over an empty SDL_VIDEODRIVER too, which SDL would otherwise prefer to a hint.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
}

}  // namespace rv3
