// The tweak session driven by live actions.
#include "live/session_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "live/morph_start.h"
#include "performance/param_values.h"
#include "tweak/timeline_beats.h"

namespace rv3 {

namespace {

// Builds an outcome that was not applied, with the reason to report.
ControlOutcome Refused(std::string why) { return {false, std::move(why)}; }

// A running time from a performer: inside the show, whole milliseconds.
uint32_t ShowMs(double ms, uint32_t length) {
  // The value is clamped to 0..length, then rounded: with length 60000, -5 gives 0 and 1234.6
  // gives 1235.
  return static_cast<uint32_t>(std::lround(std::clamp(ms, 0.0, double(length))));
}

}  // namespace

SessionControl::SessionControl(TweakSession& session) : session_(session) {}

double SessionControl::RunningMs() const { return session_.Form().Clock.runningTime; }

ControlOutcome SessionControl::Apply(const ControlAction& action) {
  // This check comes before any value is clamped, rounded or cast below.
  if (!HasFiniteValues(action)) return Refused("value is not a finite number");
  TForm2& form = session_.Form();
  TimelineEditor* timeline = session_.Timeline();
  const uint32_t length = form.Show.DemoLength;
  // The verbs handled here need no timeline; the rest fall through to the second switch, which
  // does.
  switch (action.Verb) {
    case ControlVerb::SetBase:
    case ControlVerb::SetOscillator1:
    case ControlVerb::SetOscillator2:
    case ControlVerb::SetOscillators:
      return SetValue(action);
    case ControlVerb::LoadPreset:
      if (action.Parameter < 0 || action.Parameter >= int(form.Show.ScenePresets.size()))
        return Refused("preset " + std::to_string(action.Parameter) + " is not loaded");
      // A running morph is dropped so that Frame does not write over the loaded preset.
      morph_.reset();
      form.UserChoosePreset(action.Parameter);
      return AppliedOutcome();
    case ControlVerb::Morph:
      return StartMorph(action);
    case ControlVerb::Randomise:
      form.UserClick(form.Button1);
      return AppliedOutcome();
    case ControlVerb::ClearOverrides:
      return AppliedOutcome();  // tweak mode edits the working preset itself: nothing is laid over it
    case ControlVerb::Tap:
      // A tap handler set by SetTapHandler goes first, else the beat grid when there is one; with
      // neither, the tap is dropped yet still reported applied.
      if (tap_)
        tap_(form.Clock.runningTime);
      else if (session_.Beats())
        session_.Beats()->Tap(RunningMs());
      return AppliedOutcome();
    case ControlVerb::Tempo:
      if (!beats::TempoAllowed(action.Value)) return Refused("tempo must be 20 to 400 bpm");
      TempoChanged({action.Value, action.Value2});
      return AppliedOutcome();
    default:
      break;
  }
  if (!timeline) return Refused("the running time is moved in tweak mode only");
  switch (action.Verb) {
    case ControlVerb::Jump:
      timeline->JumpTo(action.Value);
      return AppliedOutcome();
    case ControlVerb::Pause:
      // Value is the wanted state, so the toggle runs only when it differs: a second Pause 1 keeps
      // the show paused.
      if ((action.Value != 0) != form.View.Paused) timeline->TogglePause();
      return AppliedOutcome();
    case ControlVerb::Loop:
      // Both ends at 0 clears the loop; otherwise each end is put inside the show.
      if (action.Value == 0 && action.Value2 == 0)
        timeline->ClearLoop();
      else
        timeline->SetLoop(ShowMs(action.Value, length), ShowMs(action.Value2, length));
      return AppliedOutcome();
    case ControlVerb::StepBeat:
    case ControlVerb::StepBar: {
      const auto unit = action.Verb == ControlVerb::StepBeat ? StepUnit::Beat : StepUnit::Bar;
      // The count is rounded and capped at 1000 either way, then stepped one at a time: -2.6 gives
      // three steps back.
      const int steps = static_cast<int>(std::lround(std::clamp(action.Value, -1000.0, 1000.0)));
      for (int n = 0; n < std::abs(steps); ++n)
        timeline->Step(unit, steps < 0 ? -1 : 1, session_.Music().Beats());
      return AppliedOutcome();
    }
    case ControlVerb::WholeShow:
      timeline->SetWholeShow(action.Value != 0);
      return AppliedOutcome();
    default:
      break;
  }
  return Refused("no such action");
}

ControlOutcome SessionControl::SetValue(const ControlAction& action) {
  TForm2& form = session_.Form();
  const int i = action.Parameter;
  if (i < 0 || i >= kParamCount) return Refused("parameter " + std::to_string(i) + " is no parameter");
  using Part = TForm2::ParamValue;
  if (action.Verb == ControlVerb::SetBase) {
    // ClampedBase giving nothing is refused like a non-finite value.
    const auto value = ClampedBase(form.Show.ParamBorders[i], action.Value);
    if (!value) return Refused("value is not a finite number");
    form.UserSetParam(i, Part::Base, *value);
    return AppliedOutcome();
  }
  // SetOscillator1 and SetOscillators write Osc1 from Value; Osc2 comes from Value for
  // SetOscillator2 and from Value2 for SetOscillators, each write its own call.
  if (action.Verb != ControlVerb::SetOscillator2) form.UserSetParam(i, Part::Osc1, float(action.Value));
  if (action.Verb == ControlVerb::SetOscillator2)
    form.UserSetParam(i, Part::Osc2, float(action.Value));
  else if (action.Verb == ControlVerb::SetOscillators)
    form.UserSetParam(i, Part::Osc2, float(action.Value2));
  return AppliedOutcome();
}

ControlOutcome SessionControl::StartMorph(const ControlAction& action) {
  const ShowData& show = session_.Form().Show;
  if (action.Parameter < 0 || action.Parameter >= int(show.ScenePresets.size()))
    return Refused("preset " + std::to_string(action.Parameter) + " is not loaded");
  // The length is in beats, 0 to 1024.
  if (action.Value < 0 || action.Value > 1024) return Refused("a morph lasts 0 to 1024 beats");
  const TimelineBeats beats = session_.Music().Beats();
  // A nonzero Value2 waits for the next bar, otherwise for the next beat.
  const auto start =
      NextMorphStart(beats, RunningMs(), action.Value2 != 0 ? MorphStart::NextBar : MorphStart::NextBeat);
  if (!start) return Refused("the music has no tempo yet: a morph needs the beat grid");
  // The length in ms is beats times the grid's beat length: 4 beats with a BeatMs of 500 give 2000
  // ms.
  morph_ = PresetMorph{show.ScenePreset, show.ScenePresets[action.Parameter], *start,
                       action.Value * beats.Grid.BeatMs(), curve_};
  // The morph writes into a copy of the preset shown at its start, which Frame then sets each
  // frame.
  morphed_ = show.ScenePreset;
  ++morphCount_;
  return AppliedOutcome();
}

void SessionControl::Frame() {
  if (!morph_) return;
  const double now = RunningMs();
  // Until the start beat comes, the working preset is left alone.
  if (now < morph_->StartMs) return;
  MorphPresetInto(*morph_, now, session_.Form().Show.ParamBorders, morphed_);
  session_.Form().UserSetPreset(morphed_, "morph " + std::to_string(morphCount_));
  // The morph is dropped only after this frame's preset is written, so the end preset is always
  // set.
  if (MorphProgress(*morph_, now) >= 1.0) morph_.reset();
}

// Only the three single-value verbs have a current value; SetOscillators and the rest give
// nothing.
std::optional<double> SessionControl::CurrentValue(ControlVerb verb, int parameter) const {
  if (parameter < 0 || parameter >= kParamCount) return std::nullopt;
  const auto& p = session_.Form().Show.ScenePreset[parameter];
  switch (verb) {
    case ControlVerb::SetBase:
      return p.BaseVal;
    case ControlVerb::SetOscillator1:
      return p.Osc1;
    case ControlVerb::SetOscillator2:
      return p.Osc2;
    default:
      return std::nullopt;
  }
}

void SessionControl::TempoChanged(const TempoReading& tempo) {
  // A tempo outside TempoAllowed, or no beat grid, is ignored without a word.
  if (MusicBeats* beats = session_.Beats(); beats && beats::TempoAllowed(tempo.Bpm))
    beats->SetTempo(tempo.Bpm);
}

}  // namespace rv3
