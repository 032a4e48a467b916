// The application loop's keys between the two windows in tweak mode: Escape
// hides the tweak window, F2 on the show's window brings it back (also where
// the keyboard's focus stayed with the hidden window), and F10 in the tweak
// window still ends the program. The bundled show runs in the real loop on
// SDL's offscreen driver.
#include "app/app_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/engine_tweak.h"
#include "app/tweak/window_keys.h"
#include "support/tweak_show_loop.h"

namespace rv3 {
namespace {

void PushKey(SDL_Window* window, SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

bool Hidden(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0; }

class AppLoopKeys : public testing::TweakShowLoopTest {
 protected:
  // Runs the loop on the bundled show in tweak mode; `steps[frame]` runs
  // before that frame of the show.
  void Run(const std::map<int, std::function<void(SDL_Window* show, EngineTweak& tweak)>>& steps) {
    ASSERT_NO_FATAL_FAILURE(Start());
    int last = 0;
    RunLoop([&](int frame) {
      last = frame;
      if (auto it = steps.find(frame); it != steps.end()) it->second(host->window(), *tweak);
      if (frame > 60) form->FormClose();  // a step was missed: end anyway
    });
    EXPECT_LE(last, 60) << "the program did not end from the tweak window";
  }
};

TEST_F(AppLoopKeys, F2OnTheShowsWindowBringsBackTheHiddenTweakWindow) {
  bool hidden = false, back = false;
  Run({{3, [](SDL_Window*, EngineTweak& tweak) { PushKey(tweak.Window(), SDLK_ESCAPE); }},
       {6,
        [&](SDL_Window* show, EngineTweak& tweak) {
          hidden = !tweak.Form2().Visible && Hidden(tweak.Window());
          PushKey(show, kShowTweakWindowKey);
        }},
       {9, [&](SDL_Window*, EngineTweak& tweak) {
          back = tweak.Form2().Visible && !Hidden(tweak.Window());
          PushKey(tweak.Window(), SDLK_F10);
        }}});
  EXPECT_TRUE(hidden) << "Escape hid the tweak window";
  EXPECT_TRUE(back) << "F2 on the show's window brought it back";
}

TEST_F(AppLoopKeys, TheHiddenTweakWindowLeavesItsKeysToTheShow) {
  bool back = false;
  Run({{3, [](SDL_Window*, EngineTweak& tweak) { PushKey(tweak.Window(), SDLK_ESCAPE); }},
       // The keyboard's focus stayed with the hidden window: its keys carry its id.
       {6, [](SDL_Window*, EngineTweak& tweak) { PushKey(tweak.Window(), kShowTweakWindowKey); }},
       {9, [&](SDL_Window*, EngineTweak& tweak) {
          back = tweak.Form2().Visible && !Hidden(tweak.Window());
          PushKey(tweak.Window(), SDLK_F10);
        }}});
  EXPECT_TRUE(back);
}

// F5 on the tweak window taps the tempo through the live control: three taps
// a beat apart make the beat grid the taps' correction.
TEST_F(AppLoopKeys, TheTapKeyOnTheTweakWindowTapsTheTempo) {
  bool corrected = false;
  const auto tap = [](SDL_Window*, EngineTweak& tweak) {
    SDL_Delay(400);  // the running time moves on a beat between taps
    PushKey(tweak.Window(), kTapTempoKey);
  };
  Run({{3, tap}, {6, tap}, {9, tap}, {12, [&](SDL_Window*, EngineTweak& tweak) {
                                        const MusicBeats* beats = tweak.Session().Beats();
                                        corrected = beats && beats->Current().Corrected &&
                                                    beats->Current().Grid.found;
                                        PushKey(tweak.Window(), SDLK_F10);
                                      }}});
  EXPECT_TRUE(corrected) << "three taps of F5 set the tempo";
}

}  // namespace
}  // namespace rv3
