// What the desktop does to a running show: the demo window resized,
// minimised and restored, the focus lost, the tweak window closed. The real
// application loop runs the bundled show in tweak mode on OpenGL (SDL's
// offscreen driver); each fault is made through SDL where the driver allows
// it and delivered as the event a desktop sends. The show must keep making
// frames, keep its picture size, leave OpenGL without an error, and end
// normally when the program is closed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/app_loop.h"
#include "app/engine_tweak.h"
#include "app/host/sdl_host.h"
#include "engine/form1.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

void PushWindowEvent(SDL_Window* window, Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  SDL_PushEvent(&e);
}

class DesktopFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
    settings.batch = true;
    settings.hidden = true;
    settings.direct3DCreate8 = [] { return gfx::CreateOpenGLDirect3D8(); };
    settings.sound = &sound;
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  testing::TempDir dir{true};
  testing::FakeSound sound;
  SdlHostSettings settings;
};

TEST_F(DesktopFaults, TheShowGoesOnThroughWindowChangesAndEndsNormally) {
  const int64_t objectsBefore = gfx::RefCounted::LiveObjects();
  SdlHost host(settings);
  std::string error;
  ASSERT_TRUE(host.Open(error)) << error;
  TForm1 form(host);
  form.FormCreate({"-d"});
  ASSERT_TRUE(form.IdleHandlerInstalled) << "the show did not start";
  EngineTweak tweak(form);
  ASSERT_TRUE(tweak.IsOpen()) << SDL_GetError();
  const uint32_t width = form.Screen.ScreenWidth, height = form.Screen.ScreenHeight;

  // Each fault at its frame; the frames made after it are counted.
  SDL_Window* demo = host.window();
  const std::map<int, std::pair<std::string, std::function<void()>>> faults = {
      {3,
       {"resized",
        [&] {
          SDL_SetWindowSize(demo, 333, 111);
          PushWindowEvent(demo, SDL_WINDOWEVENT_SIZE_CHANGED, 333, 111);
          PushWindowEvent(demo, SDL_WINDOWEVENT_RESIZED, 333, 111);
        }}},
      {6,
       {"minimised",
        [&] {
          SDL_MinimizeWindow(demo);
          PushWindowEvent(demo, SDL_WINDOWEVENT_MINIMIZED);
          PushWindowEvent(demo, SDL_WINDOWEVENT_HIDDEN);
        }}},
      {9,
       {"restored",
        [&] {
          SDL_RestoreWindow(demo);
          PushWindowEvent(demo, SDL_WINDOWEVENT_RESTORED);
          PushWindowEvent(demo, SDL_WINDOWEVENT_EXPOSED);
        }}},
      {12,
       {"lost the focus",
        [&] {
          PushWindowEvent(demo, SDL_WINDOWEVENT_FOCUS_LOST);
          PushWindowEvent(demo, SDL_WINDOWEVENT_LEAVE);
        }}},
      {15, {"tweak window closed", [&] { PushWindowEvent(tweak.Window(), SDL_WINDOWEVENT_CLOSE); }}},
      {18,
       {"program closed",
        [&] {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }}},
  };
  int frame = 0;
  std::map<std::string, int> framesAfter;
  std::string last;
  AppLoop loop{form,
               host,
               nullptr,
               &tweak,
               [&] {
                 gfx::MakeDeviceCurrent(form.Device.D3DDevice.Get());
                 EXPECT_EQ(gfx::TakeGlError(form.Device.D3DDevice.Get()), 0u) << "after " << last;
                 EXPECT_EQ(form.Screen.ScreenWidth, width) << "after " << last;
                 EXPECT_EQ(form.Screen.ScreenHeight, height) << "after " << last;
                 if (!last.empty()) ++framesAfter[last];
                 if (auto it = faults.find(++frame); it != faults.end()) {
                   last = it->second.first;
                   it->second.second();
                 }
               },
               {}};
  loop.Run();

  for (const char* fault : {"resized", "minimised", "restored", "lost the focus", "tweak window closed"})
    EXPECT_EQ(framesAfter[fault], 3) << "frames after the window " << fault;
  EXPECT_FALSE(tweak.Form2().Visible);
  EXPECT_TRUE(form.TerminateRequested);
  EXPECT_FALSE(form.Device.D3DDevice) << "closing the program releases the device";
  EXPECT_EQ(gfx::RefCounted::LiveObjects(), objectsBefore);
}

}  // namespace
}  // namespace rv3
