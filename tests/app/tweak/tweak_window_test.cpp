// The real tweak window on SDL's offscreen driver: it opens only in tweak
// mode, draws with its own GL context and gives the caller's context back,
// takes only its own events, and answers Escape, F10, Ctrl+Z, message boxes
// and the file dialog.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/engine_tweak.h"
#include "engine/form1.h"
#include "support/fake_host.h"

namespace rv3::testing {
namespace {

// Fixture for the tweak window alone: a TForm1 over a FakeHost with tweak mode on and every
// parameter labelled, bounded 0 to 10 and given a base value of 2. The window is built only when a
// test calls Open, so a test can first change the setup, such as turning tweak mode off or making
// its own GL context current.
class TweakWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    form1.Show.TweakMode = true;
    for (int i = 0; i < kParamCount; ++i) {
      // Parameters below 50 are filed under "first" and the rest under "second", which is the
      // split OpensWithItsCaptionAndTheTree counts as two top-level nodes.
      form1.Show.ParamBorders[i] = {"sing value " + std::to_string(i), 0, 10, i < 50 ? "first" : "second"};
      form1.Show.ScenePreset[i].Label = form1.Show.ParamBorders[i].Label;
      // This 2 is the value Ctrl+Z brings parameter 7 back to in CtrlZAndCtrlYUndoAndRedoAnEdit.
      form1.Show.ScenePreset[i].BaseVal = 2;
    }
    form1.Show.DemoLength = 10000;
  }
  void TearDown() override {
    // The window goes first so its SDL objects are destroyed while SDL is still running.
    window.reset();
    SDL_Quit();
  }
  void Open() {
    window = std::make_unique<EngineTweak>(form1, DataFolderWatch("data", 0));
    ASSERT_TRUE(window->IsOpen()) << SDL_GetError();
  }
  // The event carries the tweak window's own id, so HandleEvent treats it as addressed to this
  // window; the scancode is derived from the key so both fields name the same key.
  SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) const {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window->Window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    return e;
  }
  // A turn here is 20 ms of fake host time and one window update, with no engine frame drawn.
  void Turn() {
    host.ticks += 20;
    window->Update();
  }
  // Returns the tree node that shows the given parameter, or -1 when no node maps to it.
  int NodeOf(int param) {
    TForm2& f = window->Form2();
    for (int n = 0; n < f.TreeView1.Count(); ++n)
      if (f.ParamIndexOf(n) == param) return n;
    return -1;
  }

  // host must be declared before form1, which is built on it; window is declared last and so is
  // destroyed first.
  FakeHost host;
  TForm1 form1{host};
  std::unique_ptr<EngineTweak> window;
};

// With tweak mode off nothing opens, a key-down is not taken and Update must still run without a
// window.
TEST_F(TweakWindowTest, OutsideTweakModeNoWindowOpens) {
  form1.Show.TweakMode = false;
  window = std::make_unique<EngineTweak>(form1, DataFolderWatch("data", 0));
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(window->Form2().Visible);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  EXPECT_FALSE(window->HandleEvent(e));
  window->Update();
}

TEST_F(TweakWindowTest, OpensWithItsCaptionAndTheTree) {
  Open();
  EXPECT_STREQ(SDL_GetWindowTitle(window->Window()), "[ tweak control ] v1.00.5b");
  EXPECT_EQ(window->Form2().TreeView1.TopLevel().size(), 2u);
  for (int k = 0; k < 3; ++k) Turn();
  EXPECT_EQ(SDL_GetWindowFlags(window->Window()) & SDL_WINDOW_HIDDEN, 0u);
}

// The caller's hidden GL window and context are current before the tweak window is built, and must
// be current again after construction, after a drawn turn and after destruction.
TEST_F(TweakWindowTest, DrawingGivesTheCallersContextBack) {
  SDL_Window* show = SDL_CreateWindow("show", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(show, nullptr) << SDL_GetError();
  SDL_GLContext context = SDL_GL_CreateContext(show);
  ASSERT_NE(context, nullptr) << SDL_GetError();
  SDL_GL_MakeCurrent(show, context);
  Open();
  EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
  Turn();
  EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), show);
  window.reset();
  EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(show);
}

// An event for another window id is refused even for F10, and SDL_QUIT is left to the caller
// without running the shutdown.
TEST_F(TweakWindowTest, TakesOnlyItsOwnEvents) {
  Open();
  SDL_Event other = Key(SDLK_F10);
  other.key.windowID = SDL_GetWindowID(window->Window()) + 100;
  EXPECT_FALSE(window->HandleEvent(other));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(window->HandleEvent(quit));
  EXPECT_FALSE(form1.ShutdownDone);
}

TEST_F(TweakWindowTest, EscapeHidesTheWindowAndF10EndsTheProgram) {
  Open();
  Turn();
  EXPECT_TRUE(window->HandleEvent(Key(SDLK_ESCAPE)));
  Turn();
  EXPECT_NE(SDL_GetWindowFlags(window->Window()) & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_FALSE(form1.ShutdownDone);
  EXPECT_TRUE(window->HandleEvent(Key(SDLK_F10)));
  EXPECT_TRUE(form1.ShutdownDone);
  EXPECT_TRUE(form1.TerminateRequested);
}

// "7,5" is typed with a comma as decimal separator and reads as 7.5; undo shows the old value with
// four decimals, and redo takes effect at once, without a turn.
TEST_F(TweakWindowTest, CtrlZAndCtrlYUndoAndRedoAnEdit) {
  Open();
  TForm2& f = window->Form2();
  f.UserClick(f.extendall);
  f.UserSelectNode(NodeOf(7));
  f.UserEditText(f.BaseVal, "7,5");
  Turn();
  EXPECT_EQ(form1.Show.ScenePreset[7].BaseVal, 7.5f);
  window->HandleEvent(Key(SDLK_z, KMOD_LCTRL));
  Turn();
  EXPECT_EQ(form1.Show.ScenePreset[7].BaseVal, 2.0f);
  EXPECT_EQ(f.BaseVal.Text, "2,0000");
  window->HandleEvent(Key(SDLK_y, KMOD_LCTRL));
  EXPECT_EQ(form1.Show.ScenePreset[7].BaseVal, 7.5f);
}

TEST_F(TweakWindowTest, TheArrowsAndSpaceWorkTheControls) {
  Open();
  const TForm2& f = window->Form2();
  // Key-down and key-up each get a turn of their own, so each key state is seen by one update.
  auto press = [&](SDL_Keycode key) {
    SDL_Event down = Key(key);
    window->HandleEvent(down);
    Turn();
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    window->HandleEvent(up);
    Turn();
  };
  auto expanded = [&] {
    int n = 0;
    for (int category : f.TreeView1.TopLevel()) n += f.TreeView1.Node(category).Expanded ? 1 : 0;
    return n;
  };
  Turn();
  press(SDLK_DOWN);  // the focus comes to the tree's categories
  EXPECT_EQ(expanded(), 0);
  press(SDLK_SPACE);
  Turn();
  EXPECT_EQ(expanded(), 1);
  press(SDLK_SPACE);
  Turn();
  EXPECT_EQ(expanded(), 0);
}

// Two failed opens of a missing folder queue two boxes; Escape answers the first and Return the
// second, after which the queue is empty and the window stays shown.
TEST_F(TweakWindowTest, MessageBoxesQueueAndEscapeAnswersThem) {
  Open();
  TForm2& f = window->Form2();
  f.UserEditText(f.ScenePresetPath, "/no/such/folder/");
  f.UserClick(f.open);
  f.UserClick(f.open);
  ASSERT_EQ(window->PendingMessages().size(), 2u);
  EXPECT_EQ(window->PendingMessages().front(), " Load Error: File not found");
  Turn();
  window->HandleEvent(Key(SDLK_ESCAPE));
  Turn();
  window->HandleEvent(Key(SDLK_RETURN));
  Turn();
  EXPECT_TRUE(window->PendingMessages().empty());
  EXPECT_TRUE(f.Visible);  // Escape answered the box; the window stays
  // With no box open, F10 reaches the window again.
  window->HandleEvent(Key(SDLK_F10));
  EXPECT_TRUE(form1.ShutdownDone);
}

// Escape here closes only the dialog: the path is unchanged and the window is not hidden, unlike
// Escape with no dialog open.
TEST_F(TweakWindowTest, TheFileDialogOpensAndCancelChangesNothing) {
  Open();
  TForm2& f = window->Form2();
  const std::string path = f.ScenePresetPath.Text;
  f.UserClick(f.Button4);
  EXPECT_TRUE(window->FileDialogOpen());
  Turn();
  window->HandleEvent(Key(SDLK_ESCAPE));
  Turn();
  EXPECT_FALSE(window->FileDialogOpen());
  EXPECT_EQ(f.ScenePresetPath.Text, path);
  EXPECT_TRUE(f.Visible);
}

// Timer1 is still on 1019 ms after the click (20 + 999) and off at 1020 ms, one second after the
// first update that follows the click.
TEST_F(TweakWindowTest, TheOneSecondTimerRunsFromTheLoop) {
  Open();
  TForm2& f = window->Form2();
  form1.Clock.runningTime = 500;  // within the first second: the first look ends the watch
  f.UserClick(f.Button1);
  EXPECT_TRUE(f.Timer1.Enabled);
  Turn();
  host.ticks += 999;
  window->Update();
  EXPECT_TRUE(f.Timer1.Enabled);
  host.ticks += 1;
  window->Update();
  EXPECT_FALSE(f.Timer1.Enabled);
  EXPECT_TRUE(f.Button1.Enabled);
}

}  // namespace
}  // namespace rv3::testing
