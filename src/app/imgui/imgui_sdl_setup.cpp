// The ImGui context and its stock backends on SDL and OpenGL.
#include "app/imgui/imgui_sdl_setup.h"

#include <epoxy/gl.h>

#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl.h"

namespace rv3 {

ImGuiOnSdl::ImGuiOnSdl(SDL_Window* window, SDL_GLContext gl) {
  IMGUI_CHECKVERSION();
  // The caller's current context is saved first: CreateContext makes the new one current only when
  // none was. It is then set explicitly so the IO settings and both backends attach to it.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // With null file names ImGui neither reads nor writes an ini file or a log.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 130");
  // The earlier context is restored; when there was none, this one stays current.
  ImGui::SetCurrentContext(previous ? previous : context_);
}

ImGuiOnSdl::~ImGuiOnSdl() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  // If this context was the current one, nothing is left current rather than a destroyed pointer.
  ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void ImGuiOnSdl::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void ImGuiOnSdl::NewFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
}

void ImGuiOnSdl::Render(float red, float green, float blue) {
  ImGui::Render();
  const ImGuiIO& io = ImGui::GetIO();
  // The viewport is in framebuffer pixels, the display size times its scale. For example, 346 by
  // 229 at scale 2 gives 692 by 458.
  glViewport(0, 0, int(io.DisplaySize.x * io.DisplayFramebufferScale.x),
             int(io.DisplaySize.y * io.DisplayFramebufferScale.y));
  glClearColor(red, green, blue, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImGuiContextGuard::ImGuiContextGuard(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
  ImGui::SetCurrentContext(context);
}

ImGuiContextGuard::~ImGuiContextGuard() { ImGui::SetCurrentContext(previous_); }

}  // namespace rv3
