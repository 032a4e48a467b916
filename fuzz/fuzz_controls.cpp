// Fuzz target: the MIDI mappings file reader (data/controls.txt) on arbitrary
// text, against a borders table whose labels hold spaces as the real ones do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "live/controls_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const rv3::TScene1ParamBorders borders = [] {
    rv3::TScene1ParamBorders b;
    for (int i = 0; i < rv3::kParamCount; ++i)
      b[size_t(i)] = {"byte param " + std::to_string(i), 0, 255, "c"};
    return b;
  }();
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
