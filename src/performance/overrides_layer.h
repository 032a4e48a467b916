// The live overrides of a show run as a performer's actions change them: a
// value set (clamped to its parameter's borders), one let go, all let go, and
// a morph of the whole layer that, from its beat on, writes every value at
// the running time. ShowControl changes the layer live and a show run's
// recording is played back through it, so that a played take lays what the
// live run laid. Laying the layer over the frames is the main loop's.
#pragma once

#include <optional>

#include "core/show_data.h"
#include "performance/preset_morph.h"
#include "render/live_overrides.h"

namespace rv3 {

// The preset a show run draws on top, whose base values a morph starts from
// under the overrides: the last entry's (BuildEntryFrame leaves it in the
// working preset), or the working preset while no entry has one.
const TScene1ParamIArray& PresetDrawnOnTop(const ShowData& show);

class OverridesLayer {
 public:
  explicit OverridesLayer(LiveOverrides& overrides) : overrides_(overrides) {}

  // False, and nothing held, for NaN or an infinity.
  bool Set(const TScene1ParamBorder& border, int param, double value);
  void Release(int param) { overrides_.Release(param); }
  // Every override let go, and a morph under way or waiting ended.
  void Clear();
  // From what is drawn (`drawn` with the held overrides laid over it) to
  // `to`, as resolved on the beat grid.
  void StartMorph(const TScene1ParamIArray& drawn, const TScene1ParamIArray& to, double startMs,
                  double lengthMs, MorphCurve curve);
  // A morph under way writes its values at running time `ms`; once it ends
  // the overrides hold its last values.
  void Settle(double ms, const TScene1ParamBorders& borders);
  const std::optional<PresetMorph>& Morph() const { return morph_; }
  const LiveOverrides& Overrides() const { return overrides_; }

 private:
  LiveOverrides& overrides_;
  std::optional<PresetMorph> morph_;
  TScene1ParamIArray morphed_{};
};

}  // namespace rv3
