// One layer of overrides serves every entry, so a morph takes every
// parameter over: each entry passes to the target preset's values.
#include "performance/overrides_layer.h"

#include <algorithm>

#include "performance/param_values.h"
#include "render/build_frame.h"

namespace rv3 {

const TScene1ParamIArray& PresetDrawnOnTop(const ShowData& show) {
  const TScene1ParamIArray* top = &show.ScenePreset;
  // Only entries below both SeqEntryCount and the sequence's size are looked at. The last one
  // whose preset resolves wins. With three entries whose presets resolve for the first two only,
  // the second one's preset is returned. With none, it is the working preset.
  const std::size_t entries = std::min<std::size_t>(show.SeqEntryCount, show.SceneSeq.size());
  for (std::size_t i = 0; i < entries; ++i)
    if (const TScene1ParamIArray* preset = EntryPreset(show, show.SceneSeq[i].PresetIndex)) top = preset;
  return *top;
}

bool OverridesLayer::Set(const TScene1ParamBorder& border, int param, double value) {
  // ClampedBase fails only for NaN or an infinity, so any finite value is held, clamped.
  const std::optional<float> clamped = ClampedBase(border, value);
  if (!clamped) return false;
  overrides_.Set(param, *clamped);
  return true;
}

void OverridesLayer::Clear() {
  morph_.reset();
  overrides_.Clear();
}

void OverridesLayer::StartMorph(const TScene1ParamIArray& drawn, const TScene1ParamIArray& to, double startMs,
                                double lengthMs, MorphCurve curve) {
  TScene1ParamIArray from = drawn;
  for (int i = 0; i < kParamCount; ++i)
    if (const auto held = overrides_.Value(i)) from[std::size_t(i)].BaseVal = *held;
  morph_ = PresetMorph{from, to, startMs, lengthMs, curve};
  // morphed_ starts as the morph's start values, and Settle writes each frame's values into it.
  morphed_ = from;
}

void OverridesLayer::Settle(double ms, const TScene1ParamBorders& borders) {
  if (!morph_ || ms < morph_->StartMs) return;
  MorphPresetInto(*morph_, ms, borders, morphed_);
  // Every parameter is written, so during a morph each one becomes held, even if it was not held
  // before.
  for (int i = 0; i < kParamCount; ++i) overrides_.Set(i, morphed_[std::size_t(i)].BaseVal);
  // Once progress reaches 1 the morph is dropped, and the overrides keep its last values until
  // cleared.
  if (MorphProgress(*morph_, ms) >= 1.0) morph_.reset();
}

}  // namespace rv3
