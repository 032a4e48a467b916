// The OpenGL driver stays loaded once a device has been made, even after the
// last OpenGL window is gone and SDL's video is shut down: a driver unloaded
// mid-run leaves its allocations nameless to the leak checker.
#include "platform/gfx/gl/gl_driver.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <link.h>

#include <set>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_direct3d.h"

namespace rv3::gfx {
namespace {

std::set<std::string> LoadedModules() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

TEST(GlDriver, StaysLoadedAfterTheLastWindowAndVideoShutdown) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::set<std::string> before = LoadedModules();
  std::set<std::string> withDevice;
  {
    auto d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
    ASSERT_TRUE(d3d) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("driver", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = pp.BackBufferHeight = 16;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = 1;
    ComPtr<IDirect3DDevice8> device;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                 device.Put()))) {
      SDL_DestroyWindow(window);
      GTEST_SKIP() << "no OpenGL 3.3 context on this display";
    }
    withDevice = LoadedModules();
    device.Reset();
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const std::set<std::string> after = LoadedModules();
  int driverModules = 0;
  for (const std::string& name : withDevice) {
    if (before.count(name)) continue;
    ++driverModules;
    EXPECT_TRUE(after.count(name)) << name << " was unloaded";
  }
  if (driverModules == 0) GTEST_SKIP() << "the driver was loaded before this test";
}

}  // namespace
}  // namespace rv3::gfx
