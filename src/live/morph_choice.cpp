// The morph command of the tweak window's preset list.
#include "live/morph_choice.h"

#include "live/session_control.h"

namespace rv3 {

// The preset goes in the action's parameter slot, the beats count in its first value and the
// start's enum value in its second.
ControlAction MorphActionOf(const MorphChoice& choice) {
  return {ControlVerb::Morph, choice.Preset, double(choice.Beats), double(static_cast<int>(choice.Start))};
}

ControlOutcome StartChosenMorph(SessionControl& control, const MorphChoice& choice, LiveControl* through) {
  const MorphCurve before = control.MorphCurveChosen();
  control.SetMorphCurve(choice.Curve);
  ControlOutcome outcome =
      through ? through->Apply(MorphActionOf(choice)) : control.Apply(MorphActionOf(choice));
  // Only a refused action puts back the curve saved above, so a refusal leaves the session's
  // chosen curve as it was before the call.
  if (!outcome.Applied) control.SetMorphCurve(before);
  return outcome;
}

}  // namespace rv3
