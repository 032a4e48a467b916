// The tweak session on the running engine, with its SDL window: the program's
// composition hands the session the engine's parts and commands, and the
// window the device's context and the program's clock. The session's logic
// lives in src/tweak, the drawing in src/app/tweak.
#pragma once

#include <memory>

#include "app/tweak/tweak_sdl_window.h"
#include "app/tweak/tweak_window.h"
#include "scene/data_folder_watch.h"
#include "tweak/tweak_session.h"

namespace rv3 {

class TForm1;
class LiveInput;
class SessionControl;
class LiveControl;
class Recorder;
struct StartOptions;

// The parts and commands of `form` the tweak session uses.
TweakEngineParts TweakPartsOf(TForm1& form);

class EngineTweak final : public TweakWindow {
 public:
  // Runs Form2's creation; in tweak mode the window opens beside the show
  // and watches the data folder with `watch` (started before the show's files
  // were read). `makeBeats` may hand in the beat grid's keeper.
  EngineTweak(TForm1& form, DataFolderWatch watch, MusicBeatsFactory makeBeats = {});
  // Watching from now on: an edit made while the show's files were read is
  // not seen.
  explicit EngineTweak(TForm1& form);
  ~EngineTweak() override;

  bool HandleEvent(const SDL_Event& event) override { return window_.HandleEvent(event); }
  void Update() override;
  // In tweak mode, the performer's inputs the options ask for (--osc ...);
  // an error text when one cannot start. Nothing outside tweak mode.
  std::string PlayLive(const StartOptions& options);
  void ShowAgain() override;

  TweakSession& Session() { return session_; }
  // The one live control every performer's input (OSC, MIDI) applies its
  // actions to, so that a morph moves once a frame; only in tweak mode.
  SessionControl* Control();
  // The same control as the inputs reach it: recorded while a recording runs.
  LiveControl* Input();
  Recorder* Recording();
  SdlTweakWindow& Backend() { return window_; }
  // Shorthands of the tests.
  TForm2& Form2() { return session_.Form(); }
  bool IsOpen() const { return window_.IsOpen(); }
  SDL_Window* Window() const { return window_.Window(); }
  const std::deque<std::string>& PendingMessages() const { return window_.PendingMessages(); }
  bool FileDialogOpen() const { return window_.FileDialogOpen(); }

 private:
  SdlTweakWindow window_;  // made first: the session shows its messages there
  TweakSession session_;
  std::unique_ptr<LiveInput> live_;  // in tweak mode
  TForm1& form_;
};

// Creates Form2 as the program runs it.
std::unique_ptr<EngineTweak> CreateTweakWindow(TForm1& form, DataFolderWatch watch);

}  // namespace rv3
