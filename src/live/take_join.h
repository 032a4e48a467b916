// Adding a recording to the end of an earlier take: the take's events are
// kept as they are, and at the running time the addition starts come the
// events that bring what the take plays there to what is drawn (the
// parameters that differ, the view, pause, loop, tempo), so that the joined
// take plays from then on what the new recording saw. Recording is the
// recorder's; which take is joined is second_take's.
#pragma once

#include <vector>

#include "core/scene_types.h"
#include "performance/recording_file.h"

namespace rv3 {

// `take` with the events that bring it to `drawn` at drawn.Ms appended.
// `beatAtMs` is where a beat of the drawn tempo falls. What no event can
// change (the entry that draws the working preset) stays as the take has it.
Recording JoinedTake(Recording take, const RecordingSnapshot& drawn, double beatAtMs,
                     const std::vector<TScene1ParamIArray>& presets, const TScene1ParamBorders& borders);

}  // namespace rv3
