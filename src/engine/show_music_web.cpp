// The browser build's music for the reactions: aubio is not part of it, so the
// music is not measured here; the reactions follow the band table the
// desktop measured, which rv3 --web published beside the sequence.
#include "engine/show_band_table.h"
#include "engine/show_music.h"

namespace rv3 {

ShowMusic AnalyseShowMusic(const std::string& musicFile, int sequence, EngineSink& log,
                           std::string_view folder) {
  return ReadShowBandTable(musicFile, sequence, log, folder);
}

}  // namespace rv3
