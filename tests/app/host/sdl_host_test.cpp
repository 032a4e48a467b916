// The demo window's outer size, which the projection's aspect is taken from.
// On Windows a window with a border has a frame around its client area; a
// window that is never shown (the headless renders') must count none, so
// that a rendered frame is the same on every system.
#include "app/host/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/fake_host.h"

namespace rv3 {
namespace {

TEST(SdlHostSize, AWindowThatIsNeverShownHasNoFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  testing::FakeSound sound;
  SdlHostSettings settings;
  settings.batch = true;
  settings.hidden = true;
  settings.sound = &sound;
  {
    SdlHost host(settings);
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    host.SetToolWindowBorder();  // as a windowed show has
    host.SetClientSize(320, 240);
    EXPECT_EQ(host.ClientWidth(), 320);
    EXPECT_EQ(host.OuterWidth(), 320);
    EXPECT_EQ(host.OuterHeight(), 240);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace rv3
