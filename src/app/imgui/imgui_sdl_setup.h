// Dear ImGui on an SDL window's OpenGL context, as both of rv3's ImGui windows
// (the launcher and the tweak window) set it up: one ImGui context with no
// settings or log files, the stock SDL2 and OpenGL3 backends, and the frame's
// begin and end. What to draw, the style and the fonts stay with each window.
#pragma once

#include <SDL.h>

struct ImGuiContext;

namespace rv3 {

class ImGuiOnSdl {
 public:
  // Makes an ImGui context for `window` drawing with `gl` (current now); the
  // ImGui context current before stays current.
  ImGuiOnSdl(SDL_Window* window, SDL_GLContext gl);
  // Ends the backends and the context; `gl` must be current.
  ~ImGuiOnSdl();
  ImGuiOnSdl(const ImGuiOnSdl&) = delete;
  ImGuiOnSdl& operator=(const ImGuiOnSdl&) = delete;

  ImGuiContext* Context() const { return context_; }
  // Hands an event to the SDL backend (this context must be current).
  void ProcessEvent(const SDL_Event& event);
  // Begins a frame on both backends (this context current, `gl` current).
  void NewFrame();
  // Draws the frame's draw data over the whole window, cleared to `rgb` first.
  void Render(float red, float green, float blue);

 private:
  ImGuiContext* context_ = nullptr;
};

// This ImGui context is current while the guard lives.
class ImGuiContextGuard {
 public:
  explicit ImGuiContextGuard(ImGuiContext* context);
  ~ImGuiContextGuard();
  ImGuiContextGuard(const ImGuiContextGuard&) = delete;
  ImGuiContextGuard& operator=(const ImGuiContextGuard&) = delete;

 private:
  ImGuiContext* previous_;
};

}  // namespace rv3
