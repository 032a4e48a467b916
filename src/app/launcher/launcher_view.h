// The launcher dialog drawn with Dear ImGui in Form1's SDL window: it draws
// the state of TForm1::Controls and turns clicks into the launcher's actions.
// It owns its ImGui context and an OpenGL context of its own; it is closed
// before the demo's device takes the window over.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "launcher/launcher_keys.h"

struct ImGuiContext;
struct ImFont;
typedef unsigned int ImU32;

namespace rv3 {

class ImGuiOnSdl;

class TForm1;
struct ListControl;

class LauncherView {
 public:
  enum class Action { None, Start, Exit };

  // `recorded` says whether a sequence has a recording of a performance:
  // only then is the box that turns its playback off shown.
  LauncherView(SDL_Window* window, TForm1& form, std::function<bool(int sequence)> recorded = {});
  ~LauncherView();
  LauncherView(const LauncherView&) = delete;
  LauncherView& operator=(const LauncherView&) = delete;

  // False when no OpenGL context could be made for the dialog.
  bool Ok() const { return context_ != nullptr; }
  // Feeds an event of the launcher window: Tab, Shift+Tab, the arrows,
  // Space, Enter ("Start") and Escape ("exit") work on the focused control.
  void HandleEvent(const SDL_Event& event);
  LauncherControl Focused() const { return focus_.Focused(); }
  // Draws the dialog once.
  void Draw();
  // What the last clicks asked for; the application runs it after the frame
  // (the "Start" handler turns this window into the demo window).
  Action TakeAction();

 private:
  void Layout();
  void Combo(const char* id, int x, int y, int width, ListControl& list, LauncherControl control);
  // Marks the item just drawn when it has the focus; a click gives it the focus.
  void MarkFocus(LauncherControl control, ImU32 markColour);

  SDL_Window* window_;
  TForm1& form_;
  std::function<bool(int sequence)> recorded_;
  SDL_GLContext gl_ = nullptr;
  std::unique_ptr<ImGuiOnSdl> imgui_;
  ImGuiContext* context_ = nullptr;  // imgui_'s, null when no GL context could be made
  ImFont* titleFont_ = nullptr;
  ImFont* controlFont_ = nullptr;
  Action action_ = Action::None;
  LauncherFocus focus_;
};

}  // namespace rv3
