// Fuzz target: the scene sequence file reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors.h"
#include "scene/sequence_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rv3::SceneSeqFile file;
  try {
    // Messages are dropped, and a name counts as existing when its length is even, so the reader
    // meets both answers.
    rv3::ParseSceneSeq(
        text, "fuzz.txt", [](const std::string&) {},
        [](const std::string& name) { return name.size() % 2 == 0; }, file);
  } catch (const rv3::ConversionError&) {
  } catch (const rv3::SeqSettingError&) {
  }
  // This is checked even after a throw: a file abandoned part-way must still keep within the entry
  // cap.
  if (file.Entries.size() > rv3::kMaxSeqEntries) __builtin_trap();
  return 0;
}
