// The timing events file of a sequence: timed events with named items of two
// numbers each, parsed from text and loaded into the show (LoadTimingEvents).
#pragma once

#include <string>
#include <string_view>

#include "core/engine_sink.h"
#include "core/scene_types.h"
#include "core/show_data.h"

namespace rv3 {

// Reads the header and the events until the end of the text into `events`
// (emptied first). At most 100 events of at most 93 items: a 101st event or a
// 94th item is a range error. Throws ConversionError.
void ParseTimingEvents(std::string_view text, const std::string& fileName, TScene1TimingEvents& events);

// Reads prefix + ".txt" into Show.TimingEvents; false when the file is
// missing. A file that cannot be read ends the run through the sink.
bool LoadTimingEvents(ShowData& Show, EngineSink& Sink, const std::string& prefix);

}  // namespace rv3
