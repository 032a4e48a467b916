// The show run driven by live actions.
#include "live/show_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/form1.h"
#include "live/morph_start.h"
#include "performance/param_values.h"
#include "tweak/timeline_beats.h"

namespace rv3 {

// layer_ is bound to form.Overrides, so the overrides the layer sets are the ones CurrentValue
// reads back through form_.Overrides and the ones the main loop lays over the frames.
ShowControl::ShowControl(TForm1& form, EngineSink& log) : form_(form), log_(log), layer_(form.Overrides) {}

// Only the first refusal of each verb reaches the log; later refusals of that verb return their
// reason to the caller silently, even when the reason differs.
ControlOutcome ShowControl::Refuse(ControlVerb verb, std::string why) {
  bool& named = named_[static_cast<std::size_t>(verb)];
  if (!named)
    log_.LogLine("live control: " + std::string(ControlVerbName(verb)) + " refused in a show run: " + why +
                 " (refused again without a word)");
  named = true;
  return {false, std::move(why)};
}

ControlOutcome ShowControl::Apply(const ControlAction& action) {
  // This check comes before the switch, so a NaN or infinity in Value2 refuses even verbs that
  // ignore Value2.
  if (!HasFiniteValues(action)) return Refuse(action.Verb, "value is not a finite number");
  switch (action.Verb) {
    case ControlVerb::SetBase:
      return Override(action);
    case ControlVerb::ClearOverrides:
      // Parameter 0 to kParamCount-1 lets that one override go, and any negative Parameter (the
      // default -1) clears them all and ends the morph. While a morph runs, Settle writes every
      // parameter again next frame, so a single release lasts only after the morph ends.
      if (action.Parameter >= kParamCount)
        return Refuse(action.Verb, "parameter " + std::to_string(action.Parameter) + " is no parameter");
      if (action.Parameter >= 0)
        layer_.Release(action.Parameter);
      else
        layer_.Clear();
      return AppliedOutcome();
    case ControlVerb::Jump:
      form_.LiveJump(action.Value);
      return AppliedOutcome();
    case ControlVerb::Pause:
      form_.LivePause(action.Value != 0);
      return AppliedOutcome();
    case ControlVerb::Loop:
      form_.LiveLoop(action.Value, action.Value2);
      return AppliedOutcome();
    case ControlVerb::StepBeat:
    case ControlVerb::StepBar: {
      const auto unit = action.Verb == ControlVerb::StepBeat ? StepUnit::Beat : StepUnit::Bar;
      // Value is clamped to ±1000 and rounded: 2.6 gives 3 steps forward, -1.4 gives 1 step back,
      // and 5000 gives 1000.
      const int steps = static_cast<int>(std::lround(std::clamp(action.Value, -1000.0, 1000.0)));
      const TimelineBeats beats = Beats();
      uint32_t at = form_.Clock.runningTime;
      // Steps go one unit at a time from the current running time, each using the same beats and
      // the show's length, and one jump lands on the result.
      for (int n = 0; n < std::abs(steps); ++n)
        at = StepTime(at, unit, steps < 0 ? -1 : 1, beats, form_.Show.DemoLength);
      form_.LiveJump(at);
      return AppliedOutcome();
    }
    case ControlVerb::Tempo:
      if (!beats::TempoAllowed(action.Value)) return Refuse(action.Verb, "tempo must be 20 to 400 bpm");
      // Value2 is passed on as the time a beat falls, so the performer's tempo keeps its phase.
      TempoChanged({action.Value, action.Value2});
      return AppliedOutcome();
    case ControlVerb::Tap:
      // A tap handler that has been set takes the tap instead. Otherwise the built-in tap counter
      // only changes the tempo once it has found a grid.
      if (tap_) {
        tap_(form_.Clock.runningTime);
      } else {
        taps_.Tap(form_.Clock.runningTime);
        if (const beats::BeatGrid grid = taps_.Grid(); grid.found) TempoChanged({grid.bpm, grid.firstBeatMs});
      }
      return AppliedOutcome();
    case ControlVerb::SetOscillator1:
    case ControlVerb::SetOscillator2:
    case ControlVerb::SetOscillators:
      return Refuse(action.Verb,
                    "a show run overrides a parameter's drawn value (/rv3/param); oscillator values are "
                    "edited in tweak mode (rv3 -d)");
    case ControlVerb::Morph:
      return StartMorph(action);
    case ControlVerb::LoadPreset:
    case ControlVerb::Randomise:
      return Refuse(action.Verb,
                    "a show run draws the presets its sequence names, as they are saved; the working preset "
                    "is edited in tweak mode (rv3 -d)");
    case ControlVerb::WholeShow:
      return Refuse(action.Verb, "a show run always draws the whole show");
    case ControlVerb::Record:
      return Refuse(action.Verb, "no recorder listens to this show run");
  }
  return Refuse(action.Verb, "no such action");
}

ControlOutcome ShowControl::Override(const ControlAction& action) {
  const int i = action.Parameter;
  if (i < 0 || i >= kParamCount)
    return Refuse(action.Verb, "parameter " + std::to_string(i) + " is no parameter");
  if (!layer_.Set(form_.Show.ParamBorders[i], i, action.Value))
    return Refuse(action.Verb, "value is not a finite number");
  return AppliedOutcome();
}

ControlOutcome ShowControl::StartMorph(const ControlAction& action) {
  const ShowData& show = form_.Show;
  if (action.Parameter < 0 || action.Parameter >= int(show.ScenePresets.size()))
    return Refuse(action.Verb, "preset " + std::to_string(action.Parameter) + " is not loaded");
  // Zero beats is accepted, giving a morph of length 0.
  if (action.Value < 0 || action.Value > 1024) return Refuse(action.Verb, "a morph lasts 0 to 1024 beats");
  const TimelineBeats beats = Beats();
  // A non-zero Value2 starts at the next bar, and zero starts at the next beat. Without a grid
  // there is no start and the morph is refused.
  const auto start = NextMorphStart(beats, form_.Clock.runningTime,
                                    action.Value2 != 0 ? MorphStart::NextBar : MorphStart::NextBeat);
  if (!start)
    return Refuse(action.Verb,
                  "the show has no tempo: a morph needs the music's beat grid, taps or a set tempo");
  // The length in ms is beats times BeatMs: 4 beats with a BeatMs of 500 last 2000 ms. The morph
  // starts from the preset drawn on top, with the held overrides laid over it by the layer.
  layer_.StartMorph(PresetDrawnOnTop(show), show.ScenePresets[action.Parameter], *start,
                    action.Value * beats.Grid.BeatMs(), MorphCurve::Linear);
  return AppliedOutcome();
}

// This must run after the frame's running time is read. Before the morph's start beat it writes
// nothing.
void ShowControl::Frame() { layer_.Settle(form_.Clock.runningTime, form_.Show.ParamBorders); }

std::optional<double> ShowControl::CurrentValue(ControlVerb verb, int parameter) const {
  // Only SetBase has a current value in a show run, so the oscillator verbs (refused by Apply) get
  // nothing.
  if (verb != ControlVerb::SetBase || parameter < 0 || parameter >= kParamCount) return std::nullopt;
  if (const auto held = form_.Overrides.Value(parameter)) return *held;
  return form_.Show.ScenePreset[parameter].BaseVal;
}

void ShowControl::TempoChanged(const TempoReading& tempo) {
  // 0 bpm: the show's own grid again (the beat grid chosen as the source).
  if (tempo.Bpm == 0.0) {
    tempo_.reset();
    form_.Reactions.FollowTempo(std::nullopt);
  } else if (beats::TempoAllowed(tempo.Bpm)) {
    tempo_ = tempo;
    form_.Reactions.FollowTempo(beats::BeatGrid{tempo.Bpm, tempo.BeatAtMs, true});
  }
}

TimelineBeats ShowControl::Beats() const {
  TimelineBeats beats;
  // Only the BarGrid part of TimelineBeats is filled, from the reactions' bars. Because
  // FollowTempo fed them the performer's tempo, steps and morphs follow that tempo.
  static_cast<beats::BarGrid&>(beats) = form_.Reactions.Bars();
  return beats;
}

}  // namespace rv3
