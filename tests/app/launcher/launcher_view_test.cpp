// The launcher window on SDL's offscreen driver: it opens, draws Form1's
// controls (the recording's box only when the sequence has a recording),
// turns Enter into "Start", and the title face is found through fontconfig.
#include "app/launcher/launcher_view.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/host/sdl_host.h"
#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "platform/system/font_lookup.h"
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
    view = std::make_unique<LauncherView>(host->window(), *form, [this](int sequence) {
      return sequence == form->Controls.SceneSeqBox.ItemIndex && recorded;
    });
    if (!view->Ok()) GTEST_SKIP() << "no OpenGL context on this display";
  }
  void TearDown() override {
    view.reset();
    form.reset();
    host.reset();
    SDL_Quit();
  }
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(host->window());
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    view->HandleEvent(e);
  }
  // The launcher window's pixel as last drawn, 0xRRGGBB, top row 0.
  uint32_t PixelAt(int x, int y) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host->window(), &w, &h);
    unsigned char rgba[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }

  TempDir dir{true};
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  FakeSound sound;
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<LauncherView> view;
  bool recorded = false;  // the chosen sequence has a recording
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
  Key(SDLK_a);
  Key(SDLK_F1);
  Key(SDLK_BACKSPACE);
  view->Draw();
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::None);
  EXPECT_EQ(view->Focused(), LauncherControl::start);
  EXPECT_FALSE(form->TerminateRequested);
}

TEST_F(LauncherViewTest, EscapeAsksToExitAndSpacePressesTheFocusedStart) {
  Key(SDLK_ESCAPE);
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::Exit);
  Key(SDLK_SPACE);
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::Start);
}

TEST_F(LauncherViewTest, TabArrowsAndSpaceWorkTheControls) {
  // From "Start": Tab goes round to the first enabled control, the
  // Fullscreen radio button (one adapter, one show: both lists disabled).
  Key(SDLK_TAB);
  EXPECT_EQ(view->Focused(), LauncherControl::FullScreen);
  Key(SDLK_DOWN);  // the other radio button
  EXPECT_EQ(view->Focused(), LauncherControl::Windowed);
  EXPECT_TRUE(form->Controls.Windowed.Checked);
  Key(SDLK_TAB);
  EXPECT_EQ(view->Focused(), LauncherControl::DisplayBoxWindowed);
  Key(SDLK_UP);
  EXPECT_EQ(form->Controls.DisplayBoxWindowed.ItemIndex, 1);
  Key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(view->Focused(), LauncherControl::Windowed);
  for (int i = 0; i < 4; ++i) Key(SDLK_TAB);
  EXPECT_EQ(view->Focused(), LauncherControl::Sound);
  Key(SDLK_SPACE);
  EXPECT_FALSE(form->Controls.Sound.Checked);
  view->Draw();
  EXPECT_EQ(view->TakeAction(), LauncherView::Action::None);
}

TEST_F(LauncherViewTest, TheFocusedControlIsMarked) {
  // "Start" sits on black at (96, 195); its mark is a white frame two pixels out.
  view->Draw();
  EXPECT_EQ(PixelAt(94, 200), 0xFFFFFFu);
  Key(SDLK_TAB);
  view->Draw();
  EXPECT_EQ(PixelAt(94, 200), 0u);
}

TEST_F(LauncherViewTest, TheRecordingsBoxIsShownOnlyWhenTheSequenceHasARecording) {
  // The box's square, on the black border under the frame: white when shown.
  for (const bool with : {false, true, false}) {
    SCOPED_TRACE(with);
    recorded = with;
    view->Draw();
    EXPECT_EQ(PixelAt(22, 217), with ? 0xFFFFFFu : 0u);
  }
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
