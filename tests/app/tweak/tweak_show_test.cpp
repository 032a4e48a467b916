// The tweak mode from start to end, in process: Form1 starts the bundled show
// with "-d" on the recording device, the real tweak window opens on SDL's
// offscreen driver, an edit shows in the next frame, a preset survives a save
// and load, and F10 ends the program with every graphics object released.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/engine_tweak.h"
#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;

class TweakShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
    host.d3dFactory = [this] { return gfx::recording::CreateDirect3D8(recorder); };
    form.FormCreate({"-d"});
    window = std::make_unique<EngineTweak>(form, DataFolderWatch("data", 0));
    ASSERT_TRUE(window->IsOpen()) << SDL_GetError();
  }
  void TearDown() override {
    window.reset();
    SDL_Quit();
  }
  // One turn of the application's loop: the tweak window, then one frame.
  void Turn() {
    host.ticks += 40;
    window->Update();
    if (form.IdleHandlerInstalled) form.MainLoopIdle();
  }
  int NodeOf(int param) {
    TForm2& f = window->Form2();
    for (int n = 0; n < f.TreeView1.Count(); ++n)
      if (f.ParamIndexOf(n) == param) return n;
    return -1;
  }
  // A static base value typed for the parameter.
  void Type(int param, const std::string& text) {
    TForm2& f = window->Form2();
    f.UserSelectNode(NodeOf(param));
    f.UserChooseFormula(0);
    f.UserEditText(f.BaseVal, text);
  }
  bool ClearedWith(uint32_t rgb) const {
    for (const auto& call : recorder->CallsNamed("Clear"))
      if ((uint32_t(call.args.at(2)) & 0xFFFFFFu) == rgb) return true;
    return false;
  }

  TempDir dir{true};
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  FakeHost host;
  TForm1 form{host};
  std::unique_ptr<EngineTweak> window;
};

TEST_F(TweakShowTest, TheShowStartsAtOnceWithTheTweakWindowOpen) {
  EXPECT_FALSE(form.Controls.Visible);  // no launcher
  EXPECT_TRUE(form.IdleHandlerInstalled);
  TForm2& f = window->Form2();
  EXPECT_TRUE(f.Visible);
  EXPECT_STREQ(SDL_GetWindowTitle(window->Window()), "[ tweak control ] v1.00.5b");
  EXPECT_EQ(f.PresetList.Items.size(), form.Show.PresetCount);
  ASSERT_GT(form.Show.PresetCount, 0);
  EXPECT_TRUE(SamePreset(form.Show.ScenePreset, form.Show.ScenePresets[0]));
  EXPECT_EQ(f.TimeScale.Max, int(form.Show.DemoLength));
  Turn();
  Turn();
  EXPECT_EQ(recorder->Count("Present"), 2u);
}

TEST_F(TweakShowTest, AnEditShowsInTheNextFrame) {
  Turn();
  ASSERT_FALSE(ClearedWith(0xC86432));
  Type(7, "1");    // clear the target...
  Type(0, "200");  // ...in red 200, green 100, blue 50
  Type(1, "100");
  Type(2, "50");
  recorder->ClearCalls();
  Turn();
  EXPECT_TRUE(ClearedWith(0xC86432)) << recorder->Text();
  window->HandleEvent([&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window->Window());
    e.key.keysym.sym = SDLK_z;
    e.key.keysym.mod = KMOD_LCTRL;
    return e;
  }());
  recorder->ClearCalls();
  Turn();
  EXPECT_FALSE(ClearedWith(0xC86432));
}

TEST_F(TweakShowTest, SaveAndLoadKeepEveryLabelAndFormula) {
  TForm2& f = window->Form2();
  for (int i = 0; i < kParamCount; i += 5) {
    form.Show.ScenePreset[i].OscForm = uint8_t(1 + i % 6);
    form.Show.ScenePreset[i].Osc1 = 0.25f;
  }
  const TScene1ParamIArray saved = form.Show.ScenePreset;
  f.UserEditText(f.ScenePresetFile, "tweaked.txt");
  f.UserClick(f.save);
  ASSERT_EQ(window->PendingMessages().size(), 1u);
  EXPECT_EQ(window->PendingMessages().back(),
            f.ScenePresetPath.Text + "tweaked.txt saved and preset list refreshed!");
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "tweaked.txt"));

  f.UserChoosePreset(f.PresetList.Items.size() > 1 ? 1 : 0);
  f.UserEditText(f.ScenePresetFile, "tweaked.txt");
  f.UserClick(f.open);
  EXPECT_EQ(window->PendingMessages().back(), f.ScenePresetPath.Text + "tweaked.txt loaded!");
  for (int i = 0; i < kParamCount; ++i) {
    EXPECT_EQ(form.Show.ScenePreset[i].Label, saved[i].Label) << i;
    EXPECT_EQ(form.Show.ScenePreset[i].OscForm, saved[i].OscForm) << i;
    EXPECT_EQ(form.Show.ScenePreset[i].Osc1, saved[i].Osc1) << i;
  }
  Turn();
  EXPECT_FALSE(form.TerminateRequested);
}

TEST_F(TweakShowTest, F10EndsTheProgramAndReleasesEverything) {
  Turn();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window->Window());
  e.key.keysym.sym = SDLK_F10;
  EXPECT_TRUE(window->HandleEvent(e));
  EXPECT_TRUE(form.TerminateRequested);
  EXPECT_FALSE(form.IdleHandlerInstalled);
  window->Update();  // the loop's last turn draws nothing more
  EXPECT_EQ(recorder->LiveObjectCount(), 0);
}

}  // namespace
}  // namespace rv3::testing
