// A fake host whose demo window is a real hidden SDL window with OpenGL, so
// that the engine runs whole frames on the OpenGL backend while the tick
// counter, message boxes and sound stay under the test's control.
#pragma once

#include <SDL.h>

#include "platform/gfx/gl/gl_direct3d.h"
#include "support/fake_host.h"

namespace rv3::testing {

class GlWindow : public FakeWindow {
 public:
  gfx::HWND Handle() override { return sdlWindow; }
  SDL_Window* sdlWindow = nullptr;
};

class GlHost : public FakeHost {
 public:
  GlHost() {
    d3dFactory = [] { return gfx::CreateOpenGLDirect3D8(); };
  }
  ~GlHost() override { Close(); }

  // The hidden window the device draws into; false with SDL's error.
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    glWindow.sdlWindow =
        SDL_CreateWindow("rv3 frames", 0, 0, 160, 120, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return glWindow.sdlWindow != nullptr;
  }
  // After the engine has released its device.
  void Close() {
    if (!glWindow.sdlWindow) return;
    SDL_DestroyWindow(glWindow.sdlWindow);
    glWindow.sdlWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  DemoWindow& Window() override { return glWindow; }
  GlWindow glWindow;
};

}  // namespace rv3::testing
