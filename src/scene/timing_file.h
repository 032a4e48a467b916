// The timing events file of a sequence: timed events with named items of two
// numbers each (TForm1::LoadTimingEvents is defined here too).
#pragma once

#include <string>
#include <string_view>

#include "core/scene_types.h"

namespace rv3 {

// Reads the header and the events until the end of the text into `events`
// (emptied first). At most 100 events of at most 93 items: a 101st event or a
// 94th item is a range error. Throws ConversionError.
void ParseTimingEvents(std::string_view text, const std::string& fileName, TScene1TimingEvents& events);

}  // namespace rv3
