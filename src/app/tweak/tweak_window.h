// The tweak window (Form2) as the application's loop sees it: a second SDL
// window beside the show, drawn with Dear ImGui, open only in tweak mode.
// The program composes it (app/engine_tweak.h).
#pragma once

#include <SDL.h>

namespace rv3 {

class TweakWindow {
 public:
  virtual ~TweakWindow() = default;
  // Takes the events that belong to the tweak window; true when consumed.
  virtual bool HandleEvent(const SDL_Event& event) = 0;
  // Draws the window once and runs its one-second timer; called once per turn
  // of the application's loop, between frames of the show.
  virtual void Update() = 0;
  // Brings the window back after Escape hid it (tweak mode only).
  virtual void ShowAgain() = 0;
};

}  // namespace rv3
