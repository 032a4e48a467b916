// Fuzz target: the timing events file reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors.h"
#include "scene/timing_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rv3::TScene1TimingEvents events;
  try {
    // Events read before a throw stay in `events`, so the limits below are checked on partial
    // results too.
    rv3::ParseTimingEvents(text, "fuzz.txt", events);
  } catch (const rv3::ConversionError&) {
  }
  if (events.size() > rv3::kMaxTimingEvents) __builtin_trap();
  // Each event's item list has its own cap, checked apart from the event count.
  for (const auto& e : events) {
    if (e.Items.size() > rv3::kMaxTimingItems) __builtin_trap();
  }
  return 0;
}
