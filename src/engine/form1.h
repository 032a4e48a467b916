// TForm1: the launcher/demo window's engine side. It owns the engine's state
// in parts (the show's data, the clock, the screen, the device objects, the
// launcher's controls) and keeps the engine's operations under their names:
// its own (start, initialisation, main loop, music, shutdown) are defined in
// src/engine; the loaders, BuildFrame, RenderFrame and BuildGeometry hand the
// parts they need to the functions of src/scene, src/render and src/geometry
// (form1.cpp), which the render pass calls directly. The window itself is
// reached through Host.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/device_objects.h"
#include "core/engine_clock.h"
#include "core/engine_sink.h"
#include "core/host.h"
#include "core/key_codes.h"
#include "core/launcher_controls.h"
#include "core/render_context.h"
#include "core/scene_frame.h"
#include "core/screen_state.h"
#include "core/show_data.h"
#include "core/tweak_view.h"
#include "platform/beats/live_input.h"
#include "platform/sound/wav_recording.h"
#include "render/live_overrides.h"
#include "render/show_reactions.h"

namespace rv3 {

// The title of the program's message boxes.
extern const char* const kApplicationTitle;
// The demo window's caption phrase of the given index (0 to 6), UTF-8.
std::string CaptionPhrase(int index);

// Where a form writes its log, and the lines it adds after the global mode line
// (the folders the run uses). The program sets the process's place once at
// start; each form copies it when it is made. An author command writes its
// notices (LogNotice) on standard error too.
struct LogPlace {
  std::string File = "debug.txt";
  std::vector<std::string> FolderLines;
  bool NoticesToStandardError = false;
};
LogPlace& ProcessLogPlace();

class TForm1 final : public EngineSink {
 public:
  explicit TForm1(Host& host);
  ~TForm1() = default;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  Host& host;

  // ---- Launcher controls ----
  LauncherControls Controls;
  // The sequence tweak mode opens (rv3 -d --seq N); set before FormCreate.
  int TweakSeq = 0;
  // The capture device the reactions follow in place of the music file
  // (--audio-in [DEVICE], empty for the default input); set before InitDemo.
  std::optional<std::string> AudioInDevice;
  // A recording of a live input (the file a run with --audio-in saved, named
  // inside the show's folder) that the reactions follow as the live run
  // followed its input (--export's --audio-from); set before InitDemo.
  std::optional<std::string> AudioFrom;

  // ---- Engine state, by owner ----
  ShowData Show;
  ShowReactions Reactions;  // the presets' side files and the music they follow
  LiveOverrides Overrides;  // a show run: the performer's values, laid over every drawn entry
  EngineClock Clock;
  TweakView View;  // tweak mode: the working preset alone, or the whole show with its music
  // Called once a frame as soon as its running time is read, before it is
  // drawn (src/app sets it in tweak mode): what moves with the running time,
  // a morph under way, moves to the time this frame shows.
  std::function<void()> FrameTimeRead;
  // Called once a frame when it is drawn, just before it is presented
  // (src/app sets it when the show window's frames are saved as pictures):
  // the back buffer holds the frame.
  std::function<void()> FramePresenting;
  // A recorded performance, played over a run of the show (--render-frame,
  // --export, a show run; src/performance sets it): before each frame it lays what
  // the recording drew at the running time. A tweak mode take: over the working
  // preset and View, true (drawn as tweak mode drew it); a show run's: into
  // Overrides and the tempo, false. Empty, or false: the show draws as a run.
  std::function<bool(uint32_t runningTime, TScene1ParamIArray& preset, TweakView& view)> PlayedRecording;
  ScreenState Screen;
  DeviceObjects Device;
  std::ofstream LogFile;
  LogPlace Log = ProcessLogPlace();
  sound::HSTREAM MusicStream = 0;
  bool MusicOutputLost = false;  // the audio output went away during the show (logged once)
  // Tweak mode: the music of the whole-show view, opened on demand.
  enum class ViewMusic { Closed, Failed, Silent, Playing, Paused };
  ViewMusic TweakMusic = ViewMusic::Closed;
  uint32_t RunningTimeTick = 0;               // the tick the running time was last read at
  std::unique_ptr<beats::LiveInput> AudioIn;  // open while --audio-in's device captures
  // What AudioIn captured from the show's start, saved when the show ends.
  std::unique_ptr<sound::WavRecording> AudioInRecording;
  std::string AudioInRecordingFile;
  // AudioFrom analysed, and how many of its frames the reactions have followed.
  std::optional<beats::RecordedInput> AudioFromFrames;
  std::size_t AudioFromFollowed = 0;

  // ---- Application state ----
  std::mt19937 Random;                // seeded from the clock at creation
  bool IdleHandlerInstalled = false;  // MainLoopIdle runs while set
  bool TerminateRequested = false;    // the message loop ends at its next turn
  bool ShutdownDone = false;          // Shutdown acts at most once

  // The parts the render pass works on at the running time, with this form
  // as their sink.
  RenderContext Render();

  // ---- Start, log, fatal stop, shutdown ----
  void FormCreate(const std::vector<std::string>& args);
  void LogLine(const std::string& text) override;
  void LogNotice(const std::string& text) override;
  [[noreturn]] void FatalStop(const std::string& message) override;
  [[noreturn]] void FatalStopFor(const std::string& cause, const std::string& message) override;
  void Shutdown();
  void FormClose();
  void DemoExitClick();

  // ---- Launcher handlers ----
  void FillAdapterList();
  void ReadDisplayModes();
  void FillSceneSeqList();
  // Tweak mode: chooses TweakSeq in the sequence list; a stop when the show
  // has no such sequence.
  void ChooseTweakSequence();
  void AdapterBoxChange();
  void WindowedClick();
  void FullScreenClick();
  void SoundClick();
  void startClick();
  void ApplyLauncherChoices();

  // ---- Initialisation, device, main loop, music ----
  void InitDemo();
  // The initialisation's steps that need no device: the borders, the presets
  // (or the default working preset) and sequence `position`, each logged
  // before it runs. The message of the step that failed, or an empty string;
  // a data file that cannot be read throws ConversionError.
  std::string LoadSceneData(int position);
  std::string CreateDemoDevice();
  std::string CheckDeviceCaps();
  // One frame; returns false ("not done") so the application calls again.
  bool MainLoopIdle();
  // Step "draw the scene" of a frame: every sequence entry (or the working
  // preset in tweak mode) evaluated and rendered at runningTime.
  void DrawSequenceEntries();
  // Tweak mode's picture (also a played recording's): the whole-show view
  // with View.EditedEntry drawing the working preset, or the working preset
  // alone at half the running time.
  void DrawTweakView();
  void RestartDemo();
  // Escape ends the show, Space logs the timing figures; `key` is a key code
  // of engine/key_codes.h, other keys do nothing.
  void FormKeyDown(int key);
  std::string InitMusic();
  // Opens AudioInDevice when one was asked for and logs its latency; a
  // device that cannot be opened is logged and the show goes on without it.
  void OpenAudioIn();
  // The audio input's line for the log and the tweak window; empty without one.
  std::string AudioInDescription() const;
  // At running time 0: the audio input starts afresh and is recorded from
  // here (into AudioInRecordingFile, under a temporary name until the end).
  void StartAudioIn();
  // Before a frame is drawn: the reactions move on by the audio input's
  // frames analysed since the last frame, or by AudioFrom's frames up to the
  // running time; the input's samples go on into the recording.
  void FollowAudioIn();
  // At the show's end: the recording is completed under its name, which the
  // log gives.
  void FinishAudioIn();

  // ---- Tweak mode's transport and the whole-show view's music ----
  // Before the running time is read at `tick`: holds it while View.Paused
  // and wraps it inside View's loop, the music jumping back with it (a show
  // run's View is paused or looped only by a performer: LivePause, LiveLoop).
  void FollowTweakTransport(uint32_t tick);
  // Starts, stops, pauses or resumes the music to match View: it plays at
  // the running time in the whole-show view and is silent otherwise. The
  // sound library is opened the first time it is needed; a failure is
  // logged once and the view stays silent.
  void FollowTweakView();
  // The running time was moved to runningTime: music that plays or waits in
  // the whole-show view moves with it.
  void TweakMusicJumped(uint32_t runningTime);

  // ---- A show run played live: the same transport, moved by a performer ----
  // The running time moved to `ms` (held inside the show), the music with it.
  void LiveJump(double ms);
  // The running time and the music stand still, or run on.
  void LivePause(bool paused);
  // The running time wraps inside [a, b) (held inside the show); equal
  // times clear the loop.
  void LiveLoop(double a, double b);
  // The running time was moved to runningTime: the music moves with it, in
  // tweak mode's whole-show view and in a show run with music.
  void MusicJumped(uint32_t runningTime);

  // ---- Data files: src/scene ----
  void BuildDefaultWorkingPreset();
  uint8_t LoadScenePresets(const std::string& prefix);
  bool LoadParamBorders(const std::string& prefix);
  uint8_t LoadSceneSeq(const std::string& prefix);
  bool LoadTimingEvents(const std::string& prefix);
  // Every preset's side file (each error named in the log; that preset
  // follows nothing) and, when any reaction exists, the music of sequence
  // `position` analysed for them (in tweak mode the tweak session's worker
  // does that).
  void LoadShowReactions(int position);
  uint8_t LoadTextures(const std::string& prefix);

  // ---- Evaluation, render pass and geometry: src/render, src/geometry ----
  // The evaluators, the render pass's parts (camera, world, copies,
  // particles, overlays, screen copies, back-buffer effect) and the sprite
  // are called there by their own names, with the parts they use.
  void BuildFrame(uint8_t SceneIndex, uint32_t WindowStart, uint32_t WindowEnd, int32_t SceneTime,
                  TScene1Frame& Frame);
  void RenderFrame(TScene1Frame Frame);
  void BuildGeometry(uint8_t ShapeKind, uint8_t BoxMode, float P1, float P2, float P3, std::string& Message);
};

}  // namespace rv3
