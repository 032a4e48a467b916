// The launcher window on SDL's offscreen driver: it opens, draws Form1's
// controls, turns Enter into "Start", and the title face is found through
// fontconfig.
#include "app/launcher_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/sdl_host.h"
#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

class LauncherViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    dir.Write("data/sceneseq0.txt", "a show\r\n");
    SdlHostSettings settings;
    settings.batch = true;
    settings.sound = &sound;
    settings.direct3DCreate8 = [this] { return gfx::recording::CreateDirect3D8(recorder); };
    host = std::make_unique<SdlHost>(settings);
    std::string error;
    ASSERT_TRUE(host->Open(error)) << error;
    form = std::make_unique<TForm1>(*host);
    form->FormCreate({});
    view = std::make_unique<LauncherView>(host->window(), *form);
    if (!view->Ok()) GTEST_SKIP() << "no OpenGL context on this display";
  }
  void TearDown() override {
    view.reset();
    form.reset();
    host.reset();
    SDL_Quit();
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(host->window());
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    view->HandleEvent(e);
  }

  TempDir dir{true};
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  FakeSound sound;
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<LauncherView> view;
};

TEST_F(LauncherViewTest, EnterPressesStart) {
  view->Draw();
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::None);
  Key(SDLK_RETURN);
  view->Draw();
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::Start);
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::None);  // taken once
  Key(SDLK_KP_ENTER);
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::Start);
}

TEST_F(LauncherViewTest, OtherKeysDoNothing) {
  Key(SDLK_ESCAPE);
  Key(SDLK_SPACE);
  view->Draw();
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::None);
  EXPECT_FALSE(form->TerminateRequested);
}

TEST_F(LauncherViewTest, DrawingLeavesTheControlsAsTheyWere) {
  for (int i = 0; i < 3; ++i) view->Draw();
  EXPECT_TRUE(form->Controls.FullScreen.Checked);
  EXPECT_TRUE(form->Controls.Sound.Checked);
  EXPECT_EQ(form->Controls.SceneSeqBox.ItemIndex, 0);
  EXPECT_EQ(host->ClientWidth(), 346);
  EXPECT_EQ(host->ClientHeight(), 229);
}

TEST(LauncherFonts, TheTitleFaceIsABoldItalicSerif) {
  const std::string file = FindFontFile("Times New Roman:bold:italic");
  if (file.empty()) GTEST_SKIP() << "fontconfig knows no font here";
  EXPECT_NE(file.find("Italic"), std::string::npos) << file;
  EXPECT_NE(file.find("Bold"), std::string::npos) << file;
}

}  // namespace
}  // namespace rv3::testing
