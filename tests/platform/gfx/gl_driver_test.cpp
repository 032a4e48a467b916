// The OpenGL driver stays loaded once a device has been made, even after the
// last OpenGL window is gone and SDL's video is shut down: a driver unloaded
// mid-run leaves its allocations nameless to the leak checker.
#include "platform/gfx/gl/gl_driver.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "support/present_parameters.h"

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

// Set in the fresh copy of the test program that makes the check.
constexpr const char* kFreshProcess = "RV3_TEST_GL_DRIVER_FRESH";
constexpr const char* kNoContext = "no OpenGL 3.3 context on this display";

// The check itself, in a process that has not loaded the driver yet.
void CheckTheDriverStaysLoaded() {
  const std::set<std::string> before = LoadedModules();
  std::set<std::string> withDevice;
  {
    auto d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
    ASSERT_TRUE(d3d) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("driver", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    D3DPRESENT_PARAMETERS pp = testing::PresentParameters({.Width = 16, .Height = 16});
    ComPtr<IDirect3DDevice8> device;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                 device.Put()))) {
      SDL_DestroyWindow(window);
      GTEST_SKIP() << kNoContext;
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
  EXPECT_GT(driverModules, 0) << "making a device loaded no module";
}

// Other tests of this program load the driver before this one runs, so the
// check runs in a fresh copy of the program that runs this test alone.
TEST(GlDriver, StaysLoadedAfterTheLastWindowAndVideoShutdown) {
  if (getenv(kFreshProcess)) {
    CheckTheDriverStaysLoaded();
    return;
  }
  const std::string output = ::testing::TempDir() + "gl_driver_fresh_" + std::to_string(getpid()) + ".txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    setenv(kFreshProcess, "1", 1);
    const std::string filter = "--gtest_filter=GlDriver.StaysLoadedAfterTheLastWindowAndVideoShutdown";
    execl("/proc/self/exe", "gl_driver_fresh", filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::ifstream in(output);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(output.c_str());
  if (text.find(kNoContext) != std::string::npos) GTEST_SKIP() << kNoContext;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
}

}  // namespace
}  // namespace rv3::gfx
