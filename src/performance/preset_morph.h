// A morph from one preset to another over a number of beats: the preset at
// any running time while it plays (pure). Continuous values pass smoothly
// inside their borders; choices (and every oscillator formula) switch at the
// midpoint. Where it starts on the beat grid is live/morph_start's; who
// starts a morph and where its result goes is left to LiveControl.
#pragma once

#include "core/scene_types.h"
#include "performance/control_action.h"

namespace rv3 {

enum class MorphCurve { Linear, Eased };

struct PresetMorph {
  TScene1ParamIArray From;
  TScene1ParamIArray To;
  double StartMs = 0.0;   // running time of its first beat
  double LengthMs = 0.0;  // beats times the beat's length; 0 switches at once
  MorphCurve Curve = MorphCurve::Linear;
};

// How far the morph is at `ms`: 0 before it starts, 1 from its end on, and
// the curve's value in between (eased: 3t^2 - 2t^3).
double MorphProgress(const PresetMorph& morph, double ms);

// The preset the morph shows at `ms`, each base value kept inside `borders`
// and made whole where its type asks.
TScene1ParamIArray MorphedPreset(const PresetMorph& morph, double ms, const TScene1ParamBorders& borders);
// The same into `out`, for a caller that morphs every frame.
void MorphPresetInto(const PresetMorph& morph, double ms, const TScene1ParamBorders& borders,
                     TScene1ParamIArray& out);

}  // namespace rv3
