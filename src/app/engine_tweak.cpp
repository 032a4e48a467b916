// The engine's parts handed to the tweak session and its window.
#include "app/engine_tweak.h"

#include <cstdlib>
#include <string>

#include "app/live_input.h"
#include "app/program/command_line.h"
#include "engine/form1.h"
#include "live/morph_choice.h"
#include "live/recording_lane.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "scene/data_file_names.h"
#include "tweak/engine_commands.h"

namespace rv3 {

namespace {

// Starts from the engine's standard commands, with shutdown routed to the form, then adds the two
// the form handles itself: a music time jump and a view change.
TweakCommands CommandsOf(TForm1& form) {
  TweakCommands commands = EngineCommands(form.Show, form, [&form] { form.Shutdown(); });
  commands.TimeJumped = [&form](uint32_t runningTime) { form.TweakMusicJumped(runningTime); };
  commands.ViewChanged = [&form] { form.FollowTweakView(); };
  return commands;
}

// The end-to-end tests find the timeline on the real window from the log.
constexpr const char* kReportLayoutSwitch = "RV3_LOG_TIMELINE_LAYOUT";

// The window gets the device-context call, the program's tick clock and the form's termination
// flag; the layout reporter is set only when the switch variable is exactly "1".
TweakWindowParts WindowPartsOf(TForm1& form) {
  TweakWindowParts parts{[&form] { gfx::MakeDeviceCurrent(form.Device.D3DDevice.Get()); },
                         [&form] { return form.host.GetTickCount(); }, form.TerminateRequested};
  parts.AudioInput = [&form] { return form.AudioInDescription(); };
  if (const char* on = std::getenv(kReportLayoutSwitch); on && std::string(on) == "1")
    parts.ReportLayout = [&form](const std::string& line) { form.LogLine(line); };
  return parts;
}

}  // namespace

// Every part returned refers into `form`, so the form must outlive whatever uses them.
TweakEngineParts TweakPartsOf(TForm1& form) {
  return {form.Show,
          form.Clock,
          form.View,
          form.Random,
          CommandsOf(form),
          {form.Show, form.Device, form.Screen, form, form.Controls.SceneSeqBox, form.TerminateRequested,
           &form.Reactions},
          [&form] { gfx::MakeDeviceCurrent(form.Device.D3DDevice.Get()); }};
}

// window_ is built before session_ as the member order requires, because the session takes the
// window's host.
EngineTweak::EngineTweak(TForm1& form, DataFolderWatch watch, MusicBeatsFactory makeBeats)
    : window_(WindowPartsOf(form)),
      session_(TweakPartsOf(form), window_.Host(), std::move(watch), std::move(makeBeats)),
      form_(form) {
  window_.Attach(session_);
  // Live inputs exist only in tweak mode; the callbacks below capture `this` and reach through
  // live_, so they are set only when it exists.
  if (session_.Live()) {
    live_ = std::make_unique<LiveInput>(session_, form, form.TweakSeq,
                                        [&form] { return form.host.GetTickCount(); });
    // A morph under way is drawn at the running time of the frame that shows
    // it, as a recording of it plays back.
    form.FrameTimeRead = [this] { live_->Control().Frame(); };
    window_.SetTapTempo([this] { live_->Input().Apply({ControlVerb::Tap}); });
    window_.SetMorph([this](const MorphChoice& choice) {
      return StartChosenMorph(live_->Control(), choice, &live_->Input()).Refusal;
    });
    window_.SetRecording([this] { return live_->Recording().Recording(); },
                         [this] {
                           Recorder& recorder = live_->Recording();
                           // The action toggles: value 1 starts a recording when none runs, 0
                           // stops the one that does, and a refusal is shown in the tweak window.
                           const ControlOutcome outcome =
                               recorder.Apply({ControlVerb::Record, -1, recorder.Recording() ? 0.0 : 1.0});
                           if (!outcome.Applied) window_.Host().ShowMessage(outcome.Refusal);
                         });
    window_.SetTakes(&live_->Takes());
    // The lane asks through live_ at each call whether a recording runs or a take plays, rather
    // than keeping a copy.
    session_.SetLane(std::make_unique<RecordingLane>(
        session_.Form(), form.TweakSeq, std::string(kDataFolder),
        [this] { return live_->Recording().Recording(); }, [this] { return live_->Takes().Playing(); }));
  }
}

// Clears the frame-time hook, which captures this object and would otherwise be called after it is
// gone.
EngineTweak::~EngineTweak() { form_.FrameTimeRead = nullptr; }

// Null outside tweak mode, as Input and Recording are.
SessionControl* EngineTweak::Control() { return live_ ? &live_->Control() : nullptr; }

LiveControl* EngineTweak::Input() { return live_ ? &live_->Input() : nullptr; }

Recorder* EngineTweak::Recording() { return live_ ? &live_->Recording() : nullptr; }

// The window's update runs before the live inputs take their turn.
void EngineTweak::Update() {
  window_.Update();
  if (live_) live_->Turn();
}

std::string EngineTweak::PlayLive(const StartOptions& options) {
  if (live_) live_->Takes().Play(options.Live.Take);  // --take picks the lane's take too
  if (!options.OscPort || !live_) return "";          // a show run listens through LiveShow
  return live_->Listen(options);
}

EngineTweak::EngineTweak(TForm1& form)
    : EngineTweak(form, DataFolderWatch(kDataFolder, form.host.GetTickCount())) {}

// Outside tweak mode there is no live window to bring back, so F2 does nothing.
void EngineTweak::ShowAgain() {
  if (session_.Live()) session_.ShowWindow();
}

std::unique_ptr<EngineTweak> CreateTweakWindow(TForm1& form, DataFolderWatch watch) {
  return std::make_unique<EngineTweak>(form, std::move(watch));
}

}  // namespace rv3
