// The table is read whole and checked before any of it is used, so a table
// that does not fit leaves every reaction exactly as evaluated.
#include "engine/show_band_table.h"

#include <cstring>

#include "scene/band_table_file.h"
#include "scene/text_lines.h"

namespace rv3 {

// Checks run in a fixed order: the table exists, the table reads, the music reads, the table
// parses against the music's stamp, and the bands are not silent. The first failure logs one
// notice and returns an empty ShowMusic.
ShowMusic ReadShowBandTable(const std::string& musicFile, int sequence, EngineSink& log,
                            std::string_view folder) {
  const std::string tableFile = BandTableFileName(sequence, folder);
  const std::string rest = "reactions rest at their values: ";
  std::string table, music;
  if (!FileExists(tableFile)) {
    log.LogNotice(rest + "the show has no band table " + tableFile +
                  " (rv3 --web writes it when it publishes a show with reactions)");
    return {};
  }
  if (const int error = ReadTextFile(tableFile, table); error != 0) {
    log.LogNotice(rest + "the band table " + tableFile + " could not be read: " + std::strerror(error));
    return {};
  }
  // The music is read only to compute its stamp, which ParseBandTable checks against the stamp
  // stored in the table.
  if (const int error = ReadTextFile(musicFile, music); error != 0) {
    log.LogNotice(rest + "the music file " + musicFile + " could not be read: " + std::strerror(error));
    return {};
  }
  BandTable read;
  if (const std::string problem = ParseBandTable(table, tableFile, StampOfMusic(music), read);
      !problem.empty()) {
    log.LogNotice(rest + problem);
    return {};
  }
  if (beats::Silent(read.Bands)) {
    log.LogNotice(rest + "the band table " + tableFile + " holds nothing but silence");
    return {};
  }
  log.LogLine("music's bands read for the reactions from " + tableFile + ": " +
              std::to_string(read.Bands.Frames.size()) + " frames");
  // The bands are moved out of the parsed table and returned with its bar grid.
  return {std::move(read.Bands), read.Bars};
}

}  // namespace rv3
