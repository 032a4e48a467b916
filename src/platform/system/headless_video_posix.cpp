// Without X11 or Wayland, SDL's offscreen driver (EGL on the GPU or on
// Mesa's software renderer).
#include <SDL.h>

#include "platform/system/environment.h"
#include "platform/system/headless_video.h"

namespace rv3 {

void ChooseHeadlessVideo() {
  const std::string driver = HeadlessVideoDriver(EnvironmentVariable("SDL_VIDEODRIVER").c_str(),
                                                 EnvironmentVariable("DISPLAY").c_str(),
                                                 EnvironmentVariable("WAYLAND_DISPLAY").c_str());
  // Over an empty SDL_VIDEODRIVER too, which SDL would otherwise prefer to a hint.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
}

}  // namespace rv3
