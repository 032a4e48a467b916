// The tweak window on SDL: its own window, OpenGL context and ImGui context,
// drawing TForm2's controls and forwarding the user's input to it. Message
// boxes and the file dialog are drawn inside the window. The device's GL
// context is current again whenever a call returns.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tweak/beat_controls.h"
#include "app/tweak/timeline_panel.h"
#include "app/tweak/tweak_file_dialog.h"
#include "app/tweak/tweak_window.h"
#include "engine/form1.h"
#include "scene/data_file_names.h"
#include "tweak/form2.h"
#include "tweak/live_reload.h"
#include "tweak/music_beats.h"
#include "tweak/timeline_editor.h"
#include "tweak/tweak_host.h"

struct ImGuiContext;
struct ImFont;

namespace rv3 {

class SdlTweakWindow final : public TweakWindow, private TweakHost {
 public:
  // Runs Form2's creation; in tweak mode opens the window beside the show.
  SdlTweakWindow(TForm1& form1, DataFolderWatch watch);
  // Watching from now on: an edit made while the show's files were read is
  // not seen.
  explicit SdlTweakWindow(TForm1& form1)
      : SdlTweakWindow(form1, DataFolderWatch(kDataFolder, form1.host.GetTickCount())) {}
  ~SdlTweakWindow() override;
  SdlTweakWindow(const SdlTweakWindow&) = delete;
  SdlTweakWindow& operator=(const SdlTweakWindow&) = delete;

  bool HandleEvent(const SDL_Event& event) override;
  void Update() override;

  TForm2& Form2() { return form2_; }
  // False outside tweak mode, or when no window or GL context could be made.
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  const std::deque<std::string>& PendingMessages() const { return messages_; }
  bool FileDialogOpen() const { return dialog_.IsOpen(); }
  // The music's beat grid and its correction; null outside tweak mode.
  MusicBeats* Beats() { return beats_.get(); }
  // The timeline (tweak mode only; null otherwise).
  TimelineEditor* Timeline() { return timelineEditor_.get(); }
  TimelinePanel* Panel() { return timeline_.get(); }

 private:
  // TweakHost
  void ShowMessage(const std::string& text) override;
  void ShowOpenDialog(const std::string& title, std::function<void(const std::string&)> picked) override;
  std::string CurrentFolder() override;

  void Open();
  void Close();
  void Draw();
  void RunActions();
  void DrawTree();
  void DrawEditor();
  void DrawRandomiser();
  void DrawFiles();
  void DrawMessageBox();
  void DrawDataFiles();
  bool EditBox(const char* id, TEdit& box, float width);
  bool Button(TButton& button, float width, bool enabled = true);
  // Ends the text box being typed in, so that it shows the model's text.
  void DropTextFocus();
  bool DropDownOpen();
  void Later(std::function<void()> action) { actions_.push_back(std::move(action)); }
  bool ModalOpen() const { return !messages_.empty() || dialog_.IsOpen(); }

  TForm1& form1_;
  TForm2 form2_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  ImFont* controlFont_ = nullptr;
  ImFont* treeFont_ = nullptr;
  bool shown_ = false;
  bool inputSinceDraw_ = true;
  SDL_Point pointer_{};         // the last motion event's place in the window
  bool pointerInside_ = false;  // since that event, the pointer has not left
  bool pointerSeen_ = false;
  uint32_t lastDraw_ = 0;
  std::deque<std::string> messages_;
  TweakFileDialog dialog_;
  int pendingSelect_ = -1;
  std::vector<std::function<void()>> actions_;
  int pendingToggle_ = -1;
  std::unique_ptr<LiveReload> reload_;  // tweak mode only
  std::unique_ptr<MusicBeats> beats_;   // tweak mode only; its worker publishes into Music()
  BeatControls beatControls_;
  std::unique_ptr<TimelineEditor> timelineEditor_;  // tweak mode only
  std::unique_ptr<TimelinePanel> timeline_;
};

}  // namespace rv3
