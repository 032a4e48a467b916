// The application's message loop: SDL events go to the tweak window, the
// launcher or the demo window's keys; whenever no event is waiting, the
// launcher is drawn or, once the demo runs, the idle handler makes a frame.
// Ctrl+C ends the program as closing the window does. F2 on the show's
// window brings back a tweak window that Escape hid; F9 there records.
#pragma once

#include <SDL.h>

#include <functional>

namespace rv3 {

class TForm1;
class SdlHost;
class LauncherView;
class TweakWindow;

struct AppLoop {
  TForm1& form;
  SdlHost& host;
  LauncherView* launcher = nullptr;  // null once the demo runs
  TweakWindow* tweak = nullptr;
  // Runs before every frame of the show (the device's context is made current).
  std::function<void()> beforeFrame;
  // Runs after every frame of the show.
  std::function<void()> afterFrame;
  // The tap tempo key on the show's window.
  std::function<void()> tapTempo;
  // Closes the launcher's view; called before its "Start" runs.
  std::function<void()> closeLauncher;
  // The record key on the show's window.
  std::function<void()> record{};

  // Until Shutdown asks the application to terminate. FatalStopped passes
  // through to the caller.
  void Run();

 private:
  void Dispatch(const SDL_Event& event);
};

}  // namespace rv3
