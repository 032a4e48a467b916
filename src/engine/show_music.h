// The show's music measured for its reactions, once while the show loads: the
// file decoded, its bands, and its beat grid from the sequence's beats file
// or detected as tweak mode detects it. Drawing the reactions is render's
// business; the tweak window's own analysis (waveform, grid) is tweak's.
#pragma once

#include <string>

#include "core/engine_sink.h"
#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"

namespace rv3 {

struct ShowMusic {
  beats::MusicBands Bands;  // no frames: the music is missing or silent
  beats::BarGrid Bars;      // Bars.Grid.found false: no regular beat
};

// The music of `musicFile`, its grid from `beatsFile` when that reads. A
// missing, unreadable or silent file, or a beats file that does not read,
// is said once through `log`; the reactions then rest at their value.
ShowMusic AnalyseShowMusic(const std::string& musicFile, const std::string& beatsFile, EngineSink& log);

}  // namespace rv3
