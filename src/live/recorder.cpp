// The recorder keeps the whole recording in memory, and the saver writes it
// whole each time, so that every save on the disk is complete; the
// randomiser's results are recorded as the values it chose, since it cannot
// be played again.
#include "live/recorder.h"

namespace rv3 {

Recorder::Recorder(LiveControl& inner, const TScene1ParamBorders& borders, RecorderHooks hooks)
    : inner_(inner), borders_(borders), hooks_(std::move(hooks)) {}

// A static empty string lets File() return a reference while nothing is recording.
const std::string& Recorder::File() const {
  static const std::string none;
  return file_ ? *file_ : none;
}

ControlOutcome Recorder::Apply(const ControlAction& action) {
  if (action.Verb == ControlVerb::Record) {
    // A negative value toggles: it starts when idle and stops when recording. Start takes
    // lastSave_ as its tick, which Frame keeps current while idle.
    const bool start = action.Value < 0 ? !Recording() : action.Value != 0;
    const std::string error = start ? Start(lastSave_) : Stop();
    // Record never reaches the inner control or the recording; it counts as applied when no error
    // text came back.
    return {error.empty(), error};
  }
  const TScene1ParamIArray* preset = hooks_.Preset ? hooks_.Preset() : nullptr;
  // Copied before the inner control randomises, so Append can compare the preset before and after.
  if (Recording() && action.Verb == ControlVerb::Randomise && preset) before_ = *preset;
  ControlOutcome outcome = inner_.Apply(action);
  // Only applied actions are recorded; a refused one leaves the recording untouched.
  if (outcome.Applied && Recording()) Append(action);
  return outcome;
}

void Recorder::Append(const ControlAction& action) {
  RecordedEvent e;
  e.Ms = hooks_.RunningMs();
  e.Action = action;
  // A Morph event keeps the start, length and curve of the morph as it was resolved once the
  // action was applied.
  if (action.Verb == ControlVerb::Morph) {
    const PresetMorph* morph = hooks_.Morph ? hooks_.Morph() : nullptr;
    if (!morph) return;  // applied, yet no morph plays: nothing was drawn differently
    e.MorphStartMs = morph->StartMs;
    e.MorphLengthMs = morph->LengthMs;
    e.Curve = morph->Curve;
  }
  recording_.Events.push_back(e);
  // A Randomise is followed by one Param event per parameter it changed, at the same ms, holding
  // the values it chose.
  if (action.Verb != ControlVerb::Randomise || !hooks_.Preset) return;
  if (const TScene1ParamIArray* after = hooks_.Preset()) AppendChangedParams(before_, *after, e.Ms);
}

void Recorder::AppendChangedParams(const TScene1ParamIArray& before, const TScene1ParamIArray& after,
                                   uint32_t ms) {
  for (int p = 0; p < kParamCount; ++p) {
    const TScene1ParamInterface& a = before[size_t(p)];
    const TScene1ParamInterface& b = after[size_t(p)];
    // Only the base value, oscillator form and both oscillators are compared; a difference
    // elsewhere makes no event.
    if (a.BaseVal == b.BaseVal && a.OscForm == b.OscForm && a.Osc1 == b.Osc1 && a.Osc2 == b.Osc2) continue;
    RecordedEvent v;
    v.Ms = ms;
    v.Kind = RecordedKind::Param;
    v.Action = {ControlVerb::Randomise, p};
    v.Values = b;
    recording_.Events.push_back(v);
  }
}

void Recorder::FollowEditedEntry() {
  if (!hooks_.EditedEntry) return;
  const TScene1ParamIArray* preset = hooks_.Preset ? hooks_.Preset() : nullptr;
  // The edited entry changes without an action: first the preset values that changed since the
  // last frame are recorded, then the entry with its preset source.
  if (const int entry = hooks_.EditedEntry(); entry != editedEntry_) {
    const uint32_t ms = hooks_.RunningMs();
    if (preset) AppendChangedParams(lastFrame_, *preset, ms);
    RecordedEvent e;
    e.Ms = ms;
    e.Kind = RecordedKind::EditedEntry;
    e.Action = {ControlVerb::WholeShow, entry, double(hooks_.PresetSource ? hooks_.PresetSource() : 0)};
    recording_.Events.push_back(e);
    editedEntry_ = entry;
  }
  // Updated every frame, so the next comparison covers only that frame's own changes.
  if (preset) lastFrame_ = *preset;
}

std::optional<double> Recorder::CurrentValue(ControlVerb verb, int parameter) const {
  return inner_.CurrentValue(verb, parameter);
}

void Recorder::TempoChanged(const TempoReading& tempo) {
  inner_.TempoChanged(tempo);
  // Appended after the inner control took the tempo, stamped with the running time like any
  // action.
  if (Recording()) Append({ControlVerb::Tempo, -1, tempo.Bpm, tempo.BeatAtMs});
}

void Recorder::SetTapHandler(std::function<void(uint32_t now)> tap) { inner_.SetTapHandler(std::move(tap)); }

std::string Recorder::Start(uint32_t nowTicks) {
  if (Recording()) return "already recording into " + *file_;
  const RecordingSnapshot drawn = hooks_.Snapshot();
  RecordingPlan plan;
  if (hooks_.Plan) {
    plan = hooks_.Plan(drawn);
    // A plan's refusal stops the start before any of the recorder's state changes.
    if (!plan.Refusal.empty()) return plan.Refusal;
  } else {
    // Without a plan, a new file whose recording starts from the drawn snapshot alone.
    plan.File = hooks_.NewFile();
    plan.Start.Snapshot = drawn;
  }
  recording_ = std::move(plan.Start);
  handedOver_ = recording_.Events.size();  // a joined take's events are in the saver's first text
  editedEntry_ = drawn.EditedEntry;
  if (const TScene1ParamIArray* preset = hooks_.Preset ? hooks_.Preset() : nullptr) lastFrame_ = *preset;
  lastSave_ = nowTicks;
  file_ = plan.File;
  // A failed begin drops the file again, so Recording() stays false.
  if (const int error = saver_.Begin(plan.File, recording_, borders_, plan.WriteAtStart); error != 0) {
    file_.reset();
    return SaveError(error);
  }
  if (hooks_.Log) hooks_.Log("recording: " + plan.File);
  return "";
}

std::string Recorder::Stop() {
  if (!Recording()) return "not recording";
  // The remaining events are handed over before waiting, so the flushed file holds every event.
  HandOver();
  const int error = saver_.Flush();
  if (hooks_.Log && error == 0)
    hooks_.Log("recorded: " + *file_ + ", " + std::to_string(recording_.Events.size()) + " events");
  const std::string text = error != 0 ? SaveError(error) : "";
  file_.reset();
  return text;
}

void Recorder::Frame(uint32_t nowTicks) {
  if (!Recording()) {
    // While idle lastSave_ follows the tick, so a Record action, which has no tick of its own,
    // starts with the latest frame's.
    lastSave_ = nowTicks;
    return;
  }
  FollowEditedEntry();
  // A save that failed on the worker is logged here; the text returned is not used.
  if (const int error = saver_.TakeError(); error != 0) SaveError(error);
  // Unsigned subtraction holds across a tick wrap: lastSave_ 0xFFFFFF00 and now 0x100 give 512.
  if (nowTicks - lastSave_ < kSaveEveryMs) return;
  lastSave_ = nowTicks;
  HandOver();
}

void Recorder::HandOver() {
  const auto& events = recording_.Events;
  // Only the events since the last hand-over are passed on.
  saver_.Save({events.begin() + std::ptrdiff_t(handedOver_), events.end()});
  handedOver_ = events.size();
}

std::string Recorder::SaveError(int error) const {
  std::string text = "could not save " + File() + ": error " + std::to_string(error);
  if (hooks_.Log) hooks_.Log(text);
  return text;
}

}  // namespace rv3
