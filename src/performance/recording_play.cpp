// The events are applied as the session applied them: a morph takes the
// working preset of its moment as its start and, once it plays, writes over
// every value until it ends; a preset load ends it. Events that only move the
// running time or the tempo change nothing drawn at a given running time: the
// player's own time is the running time. An event is stamped with the running
// time of the last frame drawn before it was applied, so it shows from the
// running times after its stamp on.
#include "performance/recording_play.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "performance/param_values.h"

namespace rv3 {
namespace {

struct Player {
  const std::vector<TScene1ParamIArray>& presets;
  const TScene1ParamBorders& borders;
  PlayedState& state;
  std::optional<PresetMorph>& morph;

  // What a morph under way wrote into the working preset by `ms`.
  void Settle(double ms) {
    if (!morph || ms < morph->StartMs) return;
    MorphPresetInto(*morph, ms, borders, state.Preset);
    if (MorphProgress(*morph, ms) >= 1.0) morph.reset();
  }

  bool HasPreset(int n) const { return n >= 0 && n < int(presets.size()); }

  void Apply(const RecordedEvent& e) {
    const ControlAction& a = e.Action;
    const bool param = a.Parameter >= 0 && a.Parameter < kParamCount;
    TScene1ParamInterface* p = param ? &state.Preset[size_t(a.Parameter)] : nullptr;
    if (e.Kind == RecordedKind::EditedEntry) {
      state.EditedEntry = a.Parameter;
      state.PresetSource = int(a.Value);
      return;
    }
    if (e.Kind == RecordedKind::Param) {
      if (!p) return;
      p->BaseVal = e.Values.BaseVal;
      p->OscForm = e.Values.OscForm;
      p->Osc1 = e.Values.Osc1;
      p->Osc2 = e.Values.Osc2;
      return;
    }
    switch (a.Verb) {
      case ControlVerb::SetBase:
        if (p)
          if (auto v = ClampedBase(borders[size_t(a.Parameter)], a.Value)) p->BaseVal = *v;
        break;
      case ControlVerb::SetOscillator1:
        if (p) p->Osc1 = float(a.Value);
        break;
      case ControlVerb::SetOscillator2:
        if (p) p->Osc2 = float(a.Value);
        break;
      case ControlVerb::SetOscillators:
        if (p) p->Osc1 = float(a.Value), p->Osc2 = float(a.Value2);
        break;
      case ControlVerb::LoadPreset:
        if (!HasPreset(a.Parameter)) break;
        morph.reset();
        state.Preset = presets[size_t(a.Parameter)];
        state.PresetSource = a.Parameter;
        break;
      case ControlVerb::Morph:
        if (!HasPreset(a.Parameter)) break;
        morph =
            PresetMorph{state.Preset, presets[size_t(a.Parameter)], e.MorphStartMs, e.MorphLengthMs, e.Curve};
        break;
      case ControlVerb::WholeShow:
        state.WholeShow = a.Value != 0;
        break;
      default:
        break;
    }
  }
};

PlayedState SnapshotState(const RecordingSnapshot& start) {
  return {start.Preset, start.WholeShow, start.EditedEntry, start.PresetSource};
}

}  // namespace

PlayedState RecordedStateAt(const Recording& recording, double ms,
                            const std::vector<TScene1ParamIArray>& presets,
                            const TScene1ParamBorders& borders) {
  PlayedState state = SnapshotState(recording.Snapshot);
  std::optional<PresetMorph> morph;
  Player player{presets, borders, state, morph};
  for (const RecordedEvent& e : recording.Events) {
    // Applied after the frame at its running time was drawn: the frames
    // after it show it.
    if (e.Ms >= ms) continue;
    player.Settle(e.Ms);
    player.Apply(e);
  }
  player.Settle(ms);
  player.state.Morphing = player.morph.has_value();
  return player.state;
}

RecordingCursor::RecordingCursor(const Recording& recording)
    : recording_(recording), earliestFrom_(recording.Events.size() + 1) {
  earliestFrom_.back() = std::numeric_limits<double>::infinity();
  for (std::size_t i = recording.Events.size(); i-- > 0;)
    earliestFrom_[i] = std::min(earliestFrom_[i + 1], double(recording.Events[i].Ms));
}

void RecordingCursor::Restart(const std::vector<TScene1ParamIArray>& presets,
                              const TScene1ParamBorders& borders) {
  state_ = SnapshotState(recording_.Snapshot);
  morph_.reset();
  presets_ = &presets;
  borders_ = &borders;
  next_ = 0;
  passedOver_ = std::numeric_limits<double>::infinity();
}

const PlayedState& RecordingCursor::At(double ms, const std::vector<TScene1ParamIArray>& presets,
                                       const TScene1ParamBorders& borders) {
  if (presets_ != &presets || borders_ != &borders || ms < lastMs_ || ms > passedOver_)
    Restart(presets, borders);
  lastMs_ = ms;
  Player player{presets, borders, state_, morph_};
  const std::vector<RecordedEvent>& events = recording_.Events;
  // Past next_ every event stamped before ms; the rest wait for a later time.
  for (; earliestFrom_[next_] < ms; ++next_, ++goneThrough_) {
    const RecordedEvent& e = events[next_];
    if (e.Ms >= ms) {
      passedOver_ = std::min(passedOver_, double(e.Ms));
      continue;
    }
    player.Settle(e.Ms);
    player.Apply(e);
  }
  player.Settle(ms);
  state_.Morphing = morph_.has_value();
  return state_;
}

}  // namespace rv3
