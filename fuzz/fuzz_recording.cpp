// Fuzz target: the recording's side file reader (data/sceneseqN.live.txt) on
// arbitrary text, against a borders table whose labels hold spaces as the
// real ones do; what reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "performance/recording_file.h"
#include "spaced_borders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const rv3::TScene1ParamBorders& borders = SpacedBorders();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const rv3::Recording recording = rv3::ParseRecording(text, "fuzz.txt", borders);
    const std::string again = rv3::FormatRecording(recording, borders);
    const rv3::Recording back = rv3::ParseRecording(again, "again.txt", borders);
    if (back.Events.size() != recording.Events.size() || rv3::FormatRecording(back, borders) != again)
      __builtin_trap();
  } catch (const rv3::ConversionError&) {
  }
  return 0;
}
