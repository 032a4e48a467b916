// The tweak window's morph command: the preset list's choices (preset n, a
// beats count, the next beat or bar, linear or eased) made into the morph the
// live control plays, exactly as an OSC message or a note would start it.
// Drawing the choices is the window's; playing the morph SessionControl's.
#pragma once

#include "performance/control_action.h"
#include "performance/live_control.h"
#include "performance/preset_morph.h"

namespace rv3 {

class SessionControl;

struct MorphChoice {
  int Preset = 0;
  int Beats = 4;
  MorphStart Start = MorphStart::NextBar;
  MorphCurve Curve = MorphCurve::Linear;
};

// The Morph action of the choice.
ControlAction MorphActionOf(const MorphChoice& choice);
// Starts the chosen morph: its curve set on `control`, then its action
// applied; a refusal ("preset 9 is not loaded", "a morph lasts 0 to 1024
// beats", no tempo yet) changes nothing.
// `through`, when given, is the control the action goes through (the
// recorder laid over `control`).
ControlOutcome StartChosenMorph(SessionControl& control, const MorphChoice& choice,
                                LiveControl* through = nullptr);

}  // namespace rv3
