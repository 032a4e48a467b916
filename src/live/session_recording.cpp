// The tweak session seen by the recorder.
#include "live/session_recording.h"

#include "performance/recording_takes.h"

namespace rv3 {

// Each hook holds `control` by reference and reads the session when called, so control must
// outlive the hooks.
RecorderHooks SessionRecorderHooks(SessionControl& control, int sequence,
                                   std::function<void(const std::string&)> log) {
  RecorderHooks hooks;
  hooks.RunningMs = [&control] { return control.Session().Form().Clock.runningTime; };
  hooks.Snapshot = [&control] {
    TweakSession& session = control.Session();
    const TForm2& form = session.Form();
    RecordingSnapshot s;
    s.Ms = form.Clock.runningTime;
    s.Paused = form.View.Paused;
    // The loop ends are filled only while looping; otherwise the snapshot keeps its own.
    if (form.View.Looping()) {
      s.LoopStart = form.View.LoopStart;
      s.LoopEnd = form.View.LoopEnd;
    }
    const TimelineBeats beats = session.Music().Beats();
    // Bpm is 0 when the grid has found no tempo.
    s.Bpm = beats.Grid.found ? beats.Grid.bpm : 0.0;
    s.WholeShow = form.View.WholeShow;
    s.EditedEntry = form.View.EditedEntry;
    s.PresetSource = form.View.WorkingPresetSource;
    s.Preset = form.Show.ScenePreset;
    return s;
  };
  // Each call gives a new take file for the sequence, which is captured by value.
  hooks.NewFile = [sequence] { return NewTakeFile(sequence); };
  hooks.Preset = [&control] { return &control.Session().Form().Show.ScenePreset; };
  // This is a pointer into the control's optional, or null when no morph is under way.
  hooks.Morph = [&control]() -> const PresetMorph* { return control.Morph() ? &*control.Morph() : nullptr; };
  hooks.EditedEntry = [&control] { return control.Session().Form().View.EditedEntry; };
  hooks.PresetSource = [&control] { return control.Session().Form().View.WorkingPresetSource; };
  hooks.Log = std::move(log);
  return hooks;
}

RecorderHooks SessionRecorderHooks(SessionControl& control, SessionTakes& takes, int sequence,
                                   std::function<void(const std::string&)> log) {
  RecorderHooks hooks = SessionRecorderHooks(control, sequence, std::move(log));
  // Plan is added on top of the base hooks; `takes` is held by reference too and must outlive
  // them.
  hooks.Plan = [&control, &takes](const RecordingSnapshot& drawn) {
    TweakSession& session = control.Session();
    const TForm2& form = session.Form();
    // The grid's first beat serves as where a beat of the drawn tempo falls.
    return takes.Plan(drawn, session.Music().Beats().Grid.firstBeatMs, form.Show.ScenePresets,
                      form.Show.ParamBorders);
  };
  return hooks;
}

}  // namespace rv3
