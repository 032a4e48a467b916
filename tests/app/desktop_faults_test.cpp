// What the desktop does to a running show: the demo window resized,
// minimised and restored, the focus lost, the tweak window closed. The real
// application loop runs the bundled show in tweak mode on OpenGL (SDL's
// offscreen driver); each fault is made through SDL where the driver allows
// it and delivered as the event a desktop sends. The show must keep making
// frames, keep its picture size, leave OpenGL without an error, and end
// normally when the program is closed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/tweak_show_loop.h"

namespace rv3 {
namespace {

void PushWindowEvent(SDL_Window* window, Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  SDL_PushEvent(&e);
}

using DesktopFaults = testing::TweakShowLoopTest;

TEST_F(DesktopFaults, TheShowGoesOnThroughWindowChangesAndEndsNormally) {
  const int64_t objectsBefore = gfx::RefCounted::LiveObjects();
  ASSERT_NO_FATAL_FAILURE(Start());
  const uint32_t width = form->Screen.ScreenWidth, height = form->Screen.ScreenHeight;

  // Each fault at its frame; the frames made after it are counted.
  SDL_Window* demo = host->window();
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
      {15, {"tweak window closed", [&] { PushWindowEvent(tweak->Window(), SDL_WINDOWEVENT_CLOSE); }}},
      {18,
       {"program closed",
        [&] {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }}},
  };
  std::map<std::string, int> framesAfter;
  std::string last;
  RunLoop([&](int frame) {
    EXPECT_EQ(gfx::TakeGlError(form->Device.D3DDevice.Get()), 0u) << "after " << last;
    EXPECT_EQ(form->Screen.ScreenWidth, width) << "after " << last;
    EXPECT_EQ(form->Screen.ScreenHeight, height) << "after " << last;
    if (!last.empty()) ++framesAfter[last];
    if (auto it = faults.find(frame); it != faults.end()) {
      last = it->second.first;
      it->second.second();
    }
  });

  for (const char* fault : {"resized", "minimised", "restored", "lost the focus", "tweak window closed"})
    EXPECT_EQ(framesAfter[fault], 3) << "frames after the window " << fault;
  EXPECT_FALSE(tweak->Form2().Visible);
  EXPECT_TRUE(form->TerminateRequested);
  EXPECT_FALSE(form->Device.D3DDevice) << "closing the program releases the device";
  EXPECT_EQ(gfx::RefCounted::LiveObjects(), objectsBefore);
}

}  // namespace
}  // namespace rv3
