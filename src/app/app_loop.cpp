// One turn of the loop: every waiting event, the tweak window's update, then
// one launcher frame or one frame of the show.
#include "app/app_loop.h"

#include <SDL.h>

#include <cstdio>
#include <optional>

#include "app/host/sdl_host.h"
#include "app/host/status_signal.h"
#include "app/launcher/launcher_view.h"
#include "app/tweak/tweak_window.h"
#include "app/tweak/window_keys.h"
#include "core/key_codes.h"
#include "engine/form1.h"
#include "platform/system/interrupt.h"

namespace rv3 {

void AppLoop::Dispatch(const SDL_Event& event) {
  // The tweak window sees every event first; when it claims one, nothing else handles it.
  if (tweak && tweak->HandleEvent(event)) return;
  const Uint32 ownWindow = SDL_GetWindowID(host.window());
  // SDL_QUIT, or a close of the show's own window (matched by window ID), closes the form as the
  // demo would.
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
       event.window.windowID == ownWindow)) {
    form.FormClose();
    return;
  }
  // While the launcher shows, it takes every remaining event, so the show's keys do nothing until
  // Start.
  if (launcher && form.Controls.Visible) {
    launcher->HandleEvent(event);
    return;
  }
  if (event.type != SDL_KEYDOWN) return;
  const std::optional<ShowWindowAction> action = ShowWindowKeyOf(event.key.keysym.sym);
  // The tweak window, hidden, leaves its keys here: F2 brings it back.
  if (action == ShowWindowAction::ShowTweakWindow && tweak) {
    tweak->ShowAgain();
    return;
  }
  // Show keys act only when typed into the show's window; tap tempo and record also need their
  // callbacks set.
  if (event.key.windowID == ownWindow) {
    if (action == ShowWindowAction::EndShow)
      form.FormKeyDown(kKeyEscape);
    else if (action == ShowWindowAction::LogTimings)
      form.FormKeyDown(kKeySpace);
    else if (action == ShowWindowAction::TapTempo && tapTempo)
      tapTempo();
    else if (action == ShowWindowAction::Record && record)
      record();
  }
}

void AppLoop::Run() {
  InstallStatusSignal();
  while (!form.TerminateRequested) {
    if (Interrupted()) {  // Ctrl+C: as closing the window
      form.FormClose();
      break;
    }
    if (TakeStatusRequest()) std::fprintf(stderr, "%s\n", StatusLine(form).c_str());
    SDL_Event event;
    while (!form.TerminateRequested && SDL_PollEvent(&event)) Dispatch(event);
    if (form.TerminateRequested) break;
    if (tweak) tweak->Update();
    // Checked again because the tweak window's update may itself request termination.
    if (form.TerminateRequested) break;

    if (launcher && form.Controls.Visible) {
      launcher->Draw();
      // On Start the launcher is closed and dropped before startClick, so later turns take the
      // show's branch instead.
      switch (launcher->TakeAction()) {
        case LauncherView::Action::Start:
          if (closeLauncher) closeLauncher();
          launcher = nullptr;
          form.startClick();
          break;
        case LauncherView::Action::Exit:
          form.DemoExitClick();
          break;
        case LauncherView::Action::None:
          SDL_WaitEventTimeout(nullptr, 15);  // the dialog needs no busy loop
          break;
      }
    } else if (form.IdleHandlerInstalled) {
      if (beforeFrame) beforeFrame();
      form.MainLoopIdle();
      if (afterFrame) afterFrame();
    } else {
      // With neither launcher nor idle handler, this waits up to 50 ms for an event rather than
      // spinning.
      SDL_WaitEventTimeout(nullptr, 50);
    }
  }
}

}  // namespace rv3
