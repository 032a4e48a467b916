// Where a morph starts on the music's beat grid: the next beat or bar line
// after the moment it is asked for. The morph itself is
// performance/preset_morph's.
#pragma once

#include <optional>

#include "performance/control_action.h"
#include "tweak/music_analysis.h"

namespace rv3 {

// The first beat (or bar line) strictly after `nowMs` on `beats`; nothing
// while the grid has no tempo.
std::optional<double> NextMorphStart(const TimelineBeats& beats, double nowMs, MorphStart start);

}  // namespace rv3
