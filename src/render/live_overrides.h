// The live overrides of a show run: a value per parameter, set while the
// performer's control is held away from its rest, laid over every drawn
// entry's frame record after BuildFrame and the music's reactions (the hand
// wins over the music). Clamping to the borders and deciding when a control
// rests are left to the live control that sets them; a recorded performance
// sets them the same way.
#pragma once

#include <array>
#include <optional>

#include "core/scene_frame.h"
#include "core/scene_types.h"

namespace rv3 {

class LiveOverrides {
 public:
  // Parameter `param` (0 to kParamCount - 1) drawn as `value`, in its own
  // units, in every entry from now on; an index past the parameters is
  // ignored.
  void Set(int param, float value);
  // Parameter `param` drawn as evaluated again (its control is back at rest).
  void Release(int param);
  // Every override let go: the show is drawn exactly as specified.
  void Clear();

  bool Any() const { return count_ > 0; }
  std::optional<float> Value(int param) const;

  // Each override stored into its parameter's field of `frame`, as the field
  // keeps it (integers rounded, a bool 0 or 1). Without overrides the frame
  // is left as it is, byte for byte.
  void Apply(TScene1Frame& frame) const;

 private:
  std::array<std::optional<float>, kParamCount> values_{};
  int count_ = 0;
};

}  // namespace rv3
