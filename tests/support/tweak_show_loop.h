// The bundled show in tweak mode in the real application loop, for the tests
// of what the loop does with the windows' events: SDL's video (the offscreen
// driver), a hidden show window on OpenGL, a copy of the bundled data folder
// as the working folder, and the tweak window beside the show. The tests make
// their own events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_loop.h"
#include "app/engine_tweak.h"
#include "app/host/sdl_host.h"
#include "engine/form1.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace rv3::testing {

class TweakShowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::filesystem::copy(std::filesystem::path(RV3_SOURCE_DIR) / "data", dir.path() / "data",
                          std::filesystem::copy_options::recursive);
    settings.batch = true;
    settings.hidden = true;
    settings.direct3DCreate8 = [] { return gfx::CreateOpenGLDirect3D8(); };
    settings.sound = &sound;
  }
  void TearDown() override {
    tweak.reset();
    form.reset();
    host.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Opens the show's window and starts the show with "-d", the tweak window
  // beside it.
  void Start() {
    host = std::make_unique<SdlHost>(settings);
    std::string error;
    ASSERT_TRUE(host->Open(error)) << error;
    form = std::make_unique<TForm1>(*host);
    form->FormCreate({"-d"});
    ASSERT_TRUE(form->IdleHandlerInstalled) << "the show did not start";
    tweak = std::make_unique<EngineTweak>(*form);
    ASSERT_TRUE(tweak->IsOpen()) << SDL_GetError();
  }

  // Runs the loop until the program ends; `beforeFrame(n)` runs before the
  // show's frame n (from 1), the device's context current.
  void RunLoop(const std::function<void(int frame)>& beforeFrame) {
    int frame = 0;
    AppLoop loop{*form,
                 *host,
                 nullptr,
                 tweak.get(),
                 [&] {
                   gfx::MakeDeviceCurrent(form->Device.D3DDevice.Get());
                   beforeFrame(++frame);
                 },
                 {},
                 {},
                 {}};
    loop.Run();
  }

  TempDir dir{true};
  FakeSound sound;
  SdlHostSettings settings;
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<EngineTweak> tweak;
};

}  // namespace rv3::testing
