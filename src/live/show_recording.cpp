// The show run seen by the recorder.
#include "live/show_recording.h"

#include "engine/form1.h"
#include "performance/recording_takes.h"

namespace rv3 {

RecorderHooks ShowRecorderHooks(ShowControl& control, TForm1& form,
                                std::function<void(const std::string&)> log) {
  RecorderHooks hooks;
  // Every hook captures control and form by reference, so the hooks must not outlive either.
  hooks.RunningMs = [&form] { return form.Clock.runningTime; };
  hooks.Snapshot = [&control, &form] {
    RecordingSnapshot s;
    s.ShowRun = true;
    s.Ms = form.Clock.runningTime;
    s.Paused = form.View.Paused;
    // The loop bounds are written only while looping; otherwise the snapshot keeps its defaults.
    if (form.View.Looping()) {
      s.LoopStart = form.View.LoopStart;
      s.LoopEnd = form.View.LoopEnd;
    }
    // Bpm and BeatAtMs are set only while a performer's tempo is held.
    if (const auto& tempo = control.Tempo()) {
      s.Bpm = tempo->Bpm;
      s.BeatAtMs = tempo->BeatAtMs;
    }
    s.Overrides = form.Overrides;
    return s;
  };
  hooks.NewFile = [&form] { return NewTakeFile(form.Controls.SceneSeqBox.ItemIndex); };
  // The pointer points into the control's morph, so it is valid only until that morph ends or
  // another starts.
  hooks.Morph = [&control]() -> const PresetMorph* { return control.Morph() ? &*control.Morph() : nullptr; };
  hooks.Log = std::move(log);
  return hooks;
}

}  // namespace rv3
