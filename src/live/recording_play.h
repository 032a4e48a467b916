// Playing a recording back, pure: what the recording drew at running time t,
// from its snapshot and its events up to t in the order they were played,
// a morph under way included. Laying the result over a frame (the working
// preset in tweak mode, the live overrides in a show run) is the caller's.
#pragma once

#include <vector>

#include "core/scene_types.h"
#include "live/recording_file.h"

namespace rv3 {

struct PlayedState {
  TScene1ParamIArray Preset{};  // the working preset
  bool WholeShow = true;
};

// The state at `ms`. `presets` are the show's presets (a preset load or a
// morph naming one it lacks is passed over); base values set by an action
// are clamped to `borders` as the live control clamped them.
PlayedState RecordedStateAt(const Recording& recording, double ms,
                            const std::vector<TScene1ParamIArray>& presets,
                            const TScene1ParamBorders& borders);

}  // namespace rv3
