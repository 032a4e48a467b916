// The morph's interpolation.
#include "performance/preset_morph.h"

#include <algorithm>
#include <cmath>

#include "performance/param_values.h"

namespace rv3 {

// The first test covers the time before the start. The second catches a length of 0 (or NaN) and a
// morph already ended, so a zero-length morph jumps straight to 1. Example: start 1000, length
// 500, ms 1250 gives t 0.5; at t 0.25 the eased curve gives 0.0625 × 2.5 = 0.15625.
double MorphProgress(const PresetMorph& morph, double ms) {
  if (ms < morph.StartMs) return 0.0;
  if (!(morph.LengthMs > 0.0) || ms >= morph.StartMs + morph.LengthMs) return 1.0;
  const double t = (ms - morph.StartMs) / morph.LengthMs;
  return morph.Curve == MorphCurve::Eased ? t * t * (3.0 - 2.0 * t) : t;
}

namespace {

// Works in double and narrows once at the end: t 0 gives a and t 1 gives b.
float Between(float a, float b, double t) { return static_cast<float>(a + (double(b) - a) * t); }

}  // namespace

void MorphPresetInto(const PresetMorph& morph, double ms, const TScene1ParamBorders& borders,
                     TScene1ParamIArray& out) {
  const double t = MorphProgress(morph, ms);
  // Choices switch at the midpoint of the time, whatever the curve.
  const bool secondHalf = ms >= morph.StartMs + morph.LengthMs / 2.0;
  for (int i = 0; i < kParamCount; ++i) {
    const auto& from = morph.From[i];
    const auto& to = morph.To[i];
    auto& p = out[i];
    if (p.Label != to.Label) p.Label = to.Label;  // the labels are one set; copied only once
    // Before the start and from the end on, the end preset is copied exactly, with no
    // interpolation or clamping.
    if (t <= 0.0 || t >= 1.0) {
      const auto& end = t <= 0.0 ? from : to;
      p.BaseVal = end.BaseVal;
      p.OscForm = end.OscForm;
      p.Osc1 = end.Osc1;
      p.Osc2 = end.Osc2;
      continue;
    }
    p.OscForm = secondHalf ? to.OscForm : from.OscForm;
    p.Osc1 = Between(from.Osc1, to.Osc1, t);
    p.Osc2 = Between(from.Osc2, to.Osc2, t);
    // A continuous base value passes through ClampedBase, so a byte going from 10 to 14 shows 12
    // at t 0.5. A NaN or infinite result falls back to the target's base value.
    if (ContinuousParam(borders[i]))
      p.BaseVal = ClampedBase(borders[i], Between(from.BaseVal, to.BaseVal, t)).value_or(to.BaseVal);
    else
      p.BaseVal = secondHalf ? to.BaseVal : from.BaseVal;
  }
}

// Allocates a fresh array on each call; per-frame callers use MorphPresetInto with their own array
// instead.
TScene1ParamIArray MorphedPreset(const PresetMorph& morph, double ms, const TScene1ParamBorders& borders) {
  TScene1ParamIArray out;
  MorphPresetInto(morph, ms, borders, out);
  return out;
}

}  // namespace rv3
