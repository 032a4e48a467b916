// Fuzz target: the band table reader on arbitrary bytes, against the stamp of
// a fixed music; a table it takes holds only levels within 0 to 1 and the
// frames its length promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scene/band_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rv3::BandTable table;
  const std::string problem = rv3::ParseBandTable(bytes, "fuzz.bands", rv3::StampOfMusic("music"), table);
  if (!problem.empty()) {
    if (!table.Bands.Frames.empty()) __builtin_trap();
    return 0;
  }
  if (size != 64 + 21 * table.Bands.Frames.size()) __builtin_trap();
  if (!(table.Bands.HopMs > 0.0) || !std::isfinite(table.Bands.HopMs)) __builtin_trap();
  for (const auto& f : table.Bands.Frames) {
    if (!(f.Loudness >= 0.0f && f.Loudness <= 1.0f)) __builtin_trap();
    for (const float level : f.Level)
      if (!(level >= 0.0f && level <= 1.0f)) __builtin_trap();
  }
  return 0;
}
