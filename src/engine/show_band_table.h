// The show's music for the reactions as the browser has it: the bands and grid
// the desktop measured, read from the sequence's band table (rv3 --web
// publishes it) and checked against the music file in hand. The table's
// bytes are scene's business; measuring the music the desktop's analysis.
#pragma once

#include <string>
#include <string_view>

#include "core/engine_sink.h"
#include "engine/show_music.h"
#include "scene/data_file_names.h"

namespace rv3 {

// The band table of sequence `sequence` in `folder`, measured on `musicFile`.
// A missing table, one that does not read or was measured on other music,
// or a silent one, is said once through `log`, and no music is returned:
// the reactions then rest at their values.
ShowMusic ReadShowBandTable(const std::string& musicFile, int sequence, EngineSink& log,
                            std::string_view folder = kDataFolder);

}  // namespace rv3
