// The browser build's analysis: aubio is not part of it, so the music is not
// measured here and the reactions rest at their values, said once in the log.
// The web player measures the music it decodes in its own way.
#include "engine/show_music.h"

namespace rv3 {

ShowMusic AnalyseShowMusic(const std::string& musicFile, const std::string&, EngineSink& log) {
  log.LogNotice("reactions rest at their values: the music " + musicFile + " is not measured in this build");
  return {};
}

}  // namespace rv3
