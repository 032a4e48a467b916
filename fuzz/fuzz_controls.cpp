// Fuzz target: the MIDI mappings file reader (data/controls.txt) on arbitrary
// text, against a borders table whose labels hold spaces as the real ones do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "live/controls_file.h"
#include "spaced_borders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const rv3::TScene1ParamBorders& borders = SpacedBorders();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto mappings = rv3::ParseControlsFile(text, "fuzz.txt", borders);
    // What was read writes and reads back.
    const std::string again = rv3::FormatControlsFile(mappings, borders);
    if (rv3::ParseControlsFile(again, "again.txt", borders).size() != mappings.size()) __builtin_trap();
  } catch (const rv3::ConversionError&) {
  }
  return 0;
}
