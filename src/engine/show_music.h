// The show's music measured for its reactions, once while the show loads: the
// file decoded, its bands, and its beat grid from the sequence's beats file
// or detected as tweak mode detects it (the browser reads what the desktop
// measured, published beside the show by rv3 --web). Drawing the reactions is render's
// business; the tweak window's own analysis (waveform, grid) is tweak's.
#pragma once

#include <string>
#include <string_view>

#include "core/engine_sink.h"
#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"
#include "scene/data_file_names.h"

namespace rv3 {

struct ShowMusic {
  beats::MusicBands Bands;  // no frames: the music is missing or silent
  beats::BarGrid Bars;      // Bars.Grid.found false: no regular beat
};

// The music of `musicFile`, played by sequence `sequence` of the show in
// `folder`: on the desktop measured, its grid from the sequence's beats file
// when that reads; in the browser read from the sequence's band table. A
// missing, unreadable or silent file, a beats file or a band table that does
// not read, is said once through `log`; the reactions then rest at their
// value.
ShowMusic AnalyseShowMusic(const std::string& musicFile, int sequence, EngineSink& log,
                           std::string_view folder = kDataFolder);

}  // namespace rv3
