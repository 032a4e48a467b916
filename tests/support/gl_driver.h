// Keeps SDL's OpenGL driver loaded for the rest of the test program, as the
// program itself does: SDL would unload it with the last window, and the
// leak checker cannot name (or be told to ignore) a driver that is gone.
#pragma once

#include <SDL.h>

namespace rv3::testing {

inline void KeepGlDriverLoaded() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
  static const bool kept = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)kept;
}

}  // namespace rv3::testing
