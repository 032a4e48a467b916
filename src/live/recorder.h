// Recording a performance: a LiveControl laid over the one that applies the
// actions (the tweak session's, or the show run's), which passes every action
// on and, while recording, appends each applied one stamped with the running
// time. The recording starts from a snapshot of what is drawn and is saved
// whole at stop and every few seconds between. The file format is
// recording_file's; which file a take goes to is recording_takes'.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "live/recording_saver.h"
#include "live/session_takes.h"
#include "performance/live_control.h"
#include "performance/recording_file.h"

namespace rv3 {

// What the recorder asks of the program it records.
struct RecorderHooks {
  std::function<uint32_t()> RunningMs;                // the running time of the frame being drawn
  std::function<RecordingSnapshot()> Snapshot;        // what is drawn now
  std::function<std::string()> NewFile;               // where a new recording goes
  std::function<const TScene1ParamIArray*()> Preset;  // the working preset, to see what the randomiser did
  std::function<const PresetMorph*()> Morph;          // the morph the last action started, as resolved
  std::function<void(const std::string&)> Log;
  // Tweak mode: the whole-show view's edited entry and the preset whose
  // reactions the working preset follows, which the timeline changes
  // without an action; the recorder looks at them once a frame.
  std::function<int()> EditedEntry{};
  std::function<int()> PresetSource{};
  // When given, where a recording goes and what it starts from, in place of
  // NewFile: a take written over or added to (session_takes).
  std::function<RecordingPlan(const RecordingSnapshot& drawn)> Plan{};
};

class Recorder final : public LiveControl {
 public:
  // How often a recording under way is saved, in ms of the tick counter.
  static constexpr uint32_t kSaveEveryMs = 2000;

  Recorder(LiveControl& inner, const TScene1ParamBorders& borders, RecorderHooks hooks);

  // Record (Value positive starts, zero stops, negative starts or stops) is
  // the recorder's own; every other action goes on to the inner control and
  // is recorded once applied.
  ControlOutcome Apply(const ControlAction& action) override;
  std::optional<double> CurrentValue(ControlVerb verb, int parameter) const override;
  // A tempo from tap or clock is recorded as a Tempo event.
  void TempoChanged(const TempoReading& tempo) override;
  void SetTapHandler(std::function<void(uint32_t now)> tap) override;
  bool LaysOverrides() const override { return inner_.LaysOverrides(); }

  // Starts a recording into the hooks' new file or as their plan says; an
  // error text when one cannot start (already recording, a take to add to
  // that does not read).
  std::string Start(uint32_t nowTicks);
  // Stops and saves; an error text when the save failed.
  std::string Stop();
  bool Recording() const { return file_.has_value(); }
  const std::string& File() const;
  const rv3::Recording& Current() const { return recording_; }

  // Once a frame, after the frame's actions: a change of the edited entry is
  // recorded, with the working preset's values it changed (opening an entry
  // loads its preset); the recording is saved every kSaveEveryMs (written on
  // a thread of its own; a save that failed is logged here).
  void Frame(uint32_t nowTicks);
  // Waits until the last save is on the disk; 0 or its error code.
  int Flush() { return saver_.Flush(); }

 private:
  void Append(const ControlAction& action);
  // A Param event at `ms` for each parameter `after` holds other than `before`.
  void AppendChangedParams(const TScene1ParamIArray& before, const TScene1ParamIArray& after, uint32_t ms);
  void FollowEditedEntry();
  // Hands the events since the last save over to the saver.
  void HandOver();
  std::string SaveError(int error) const;

  LiveControl& inner_;
  const TScene1ParamBorders& borders_;
  RecorderHooks hooks_;
  std::optional<std::string> file_;
  rv3::Recording recording_;
  uint32_t lastSave_ = 0;
  TScene1ParamIArray before_{};     // the working preset before a Randomise
  int editedEntry_ = -1;            // as recorded last
  TScene1ParamIArray lastFrame_{};  // the working preset as the last frame's turn left it
  std::size_t handedOver_ = 0;      // events the saver has been given
  RecordingSaver saver_;            // last: its worker ends before the rest goes
};

}  // namespace rv3
