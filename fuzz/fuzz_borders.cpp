// Fuzz target: the parameter borders file reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors.h"
#include "scene/borders_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  rv3::TScene1ParamBorders borders;
  try {
    rv3::ParseParamBorders(text, "fuzz.txt", data[0], borders);
  } catch (const rv3::ConversionError&) {
  }
  return 0;
}
