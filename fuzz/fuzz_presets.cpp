// Fuzz target: both preset readers on arbitrary text; whatever the exact
// reader accepts must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/errors.h"
#include "scene/preset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rv3::TScene1ParamBorders borders;
  rv3::TScene1ParamIArray preset;
  try {
    rv3::ParseScenePresetBlocks(text, "fuzz.txt", borders, preset);
  } catch (const rv3::ConversionError&) {
  }
  try {
    rv3::ParseScenePresetExact(text, "fuzz.txt", preset);
  } catch (const rv3::ConversionError&) {
    return 0;
  }
  // Labels with a line break, or a first label that looks like a comment,
  // cannot be written back as one line; everything else must round-trip.
  for (const auto& p : preset) {
    if (p.Label.find('\n') != std::string::npos || (!p.Label.empty() && p.Label.back() == '\r')) return 0;
  }
  if (preset[0].Label.substr(0, 2) == "//") return 0;
  const std::string once = rv3::FormatScenePreset(preset);
  rv3::TScene1ParamIArray again;
  try {
    rv3::ParseScenePresetExact(once, "again.txt", again);
  } catch (const rv3::ConversionError&) {
    std::abort();
  }
  if (rv3::FormatScenePreset(again) != once) std::abort();
  return 0;
}
