// The OpenGL driver pinned for the whole process (see gl_driver.h).
#include "platform/gfx/gl/gl_driver.h"

#include <SDL.h>

namespace rv3::gfx {

bool PinOpenGLDriver() {
  // SDL counts its loads and never drops the last one when video is shut down
  // with the count above zero, so one extra load keeps the driver for good,
  // across SDL_Quit and a later SDL_Init.
  static bool pinned = false;
  if (!pinned) pinned = SDL_GL_LoadLibrary(nullptr) == 0;
  return pinned;
}

}  // namespace rv3::gfx
