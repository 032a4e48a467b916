// The tweak window on SDL: its own window, OpenGL context and ImGui context,
// drawing a TweakSession (Form2's controls, the beat grid, the timeline) and
// turning SDL's events into the session's input. Message boxes and the file
// dialog are drawn inside the window. The device's GL context is current
// again whenever a call returns. The session and its wiring live elsewhere.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tweak/beat_controls.h"
#include "app/tweak/record_controls.h"
#include "app/tweak/timeline_panel.h"
#include "app/tweak/tweak_file_dialog.h"
#include "live/morph_choice.h"
#include "tweak/tweak_host.h"
#include "tweak/tweak_session.h"

struct ImFont;

namespace rv3 {

class ImGuiOnSdl;

// What the window needs of the program beside the session.
struct TweakWindowParts {
  std::function<void()> MakeDeviceCurrent;  // when no GL context was current before a call
  std::function<uint32_t()> Ticks;          // the program's clock, in ms
  const bool& Stopping;                     // the program is ending: nothing more is drawn
  // Where the timeline lies in the window goes here when it changes (a
  // switch of the end-to-end tests); empty: not told.
  std::function<void(const std::string& line)> ReportLayout = {};
  // The live audio input's line (its latency) for the beat grid's box; empty
  // or unset: no input.
  std::function<std::string()> AudioInput = {};
};

class SdlTweakWindow final : private TweakHost {
 public:
  explicit SdlTweakWindow(TweakWindowParts parts);
  ~SdlTweakWindow() override;
  SdlTweakWindow(const SdlTweakWindow&) = delete;
  SdlTweakWindow& operator=(const SdlTweakWindow&) = delete;

  // Where the session shows its messages and dialogs.
  TweakHost& Host() { return *this; }
  // Draws `session` from now on; in tweak mode opens the window beside the show.
  void Attach(TweakSession& session);

  // Takes the events that belong to the tweak window; true when consumed.
  bool HandleEvent(const SDL_Event& event);
  // Draws the window once; called once per turn of the application's loop.
  void Update();

  // False outside tweak mode, or when no window or GL context could be made.
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  const std::deque<std::string>& PendingMessages() const { return messages_; }
  bool FileDialogOpen() const { return dialog_.IsOpen(); }
  TimelinePanel* Panel() { return timeline_.get(); }
  // A box the program adds under the files (the MIDI box of --midi); drawn
  // every frame while set.
  void SetExtraBox(std::function<void()> draw) { extraBox_ = std::move(draw); }
  // The record button and key (tweak mode): whether a recording runs, and
  // what starts or stops one.
  void SetRecording(std::function<bool()> recording, std::function<void()> toggle) {
    recording_ = std::move(recording);
    recordToggle_ = std::move(toggle);
  }
  // The sequence's takes: which plays, and what a second recording does.
  void SetTakes(SessionTakes* takes) { takes_ = takes; }
  // What the tap tempo key does (the live control's tap); nothing while unset.
  void SetTapTempo(std::function<void()> tap) { tapTempo_ = std::move(tap); }
  // What the preset list's morph command does (the live control's morph: an
  // empty text, or why it was refused); no morph command while unset.
  void SetMorph(std::function<std::string(const MorphChoice&)> morph) { morph_ = std::move(morph); }
  // The live tempo sources chosen and shown in the beat box (--midi); none
  // while null.
  void SetTempoSources(TempoSources* tempo) { tempoSources_ = tempo; }

 private:
  // TweakHost
  void ShowMessage(const std::string& text) override;
  void ShowOpenDialog(const std::string& title, std::function<void(const std::string&)> picked) override;
  std::string CurrentFolder() override;

  void Open();
  void Close();
  void Draw();
  void RunActions();
  void DrawTree(float height);
  void DrawEditor();
  void DrawRandomiser();
  void DrawFiles();
  void DrawMorphRow(float labelWidth);
  void DrawMessageBox();
  void DrawDataFiles(float width);
  bool EditBox(const char* id, TEdit& box, float width);
  bool Button(TButton& button, float width, bool enabled = true);
  // Ends the text box being typed in, so that it shows the model's text.
  void DropTextFocus();
  bool DropDownOpen();
  // A text box has the keyboard: its keys (Delete, Space, the arrows) are its own.
  bool TypingInABox();
  void Later(std::function<void()> action) { actions_.push_back(std::move(action)); }
  bool ModalOpen() const { return !messages_.empty() || dialog_.IsOpen() || recordControls_.asking; }
  void PressRecord();

  TweakWindowParts parts_;
  TweakSession* session_ = nullptr;
  TForm2* form2_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::unique_ptr<ImGuiOnSdl> imgui_;
  ImFont* controlFont_ = nullptr;
  ImFont* treeFont_ = nullptr;
  bool shown_ = false;
  bool keyHelp_ = false;  // the key-help panel (F1) is open
  bool inputSinceDraw_ = true;
  SDL_Point pointer_{};         // the last motion event's place in the window
  bool pointerInside_ = false;  // since that event, the pointer has not left
  bool pointerSeen_ = false;
  uint32_t lastDraw_ = 0;
  std::deque<std::string> messages_;
  TweakFileDialog dialog_;
  int pendingSelect_ = -1;
  std::vector<std::function<void()>> actions_;
  std::function<void()> extraBox_;
  std::function<bool()> recording_;
  std::function<void()> recordToggle_;
  SessionTakes* takes_ = nullptr;
  RecordControls recordControls_;
  std::function<void()> tapTempo_;
  std::function<std::string(const MorphChoice&)> morph_;
  MorphChoice morphChoice_;
  std::string morphProblem_;
  TempoSources* tempoSources_ = nullptr;  // why the last morph was refused, shown as the button's tip
  int pendingToggle_ = -1;
  BeatControls beatControls_;
  std::unique_ptr<TimelinePanel> timeline_;  // tweak mode only
};

}  // namespace rv3
