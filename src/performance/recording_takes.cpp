// Takes are found by trying their names in order, so a gap (a take deleted
// by hand) ends the count: a new take fills the gap, and no name handed out
// is one that exists.
#include "performance/recording_takes.h"

#include "performance/recording_file.h"
#include "scene/text_lines.h"

namespace rv3 {

std::optional<int> NewestTake(int sequence, std::string_view folder) {
  if (!FileExists(RecordingFileName(sequence, 1, folder))) return std::nullopt;
  int take = 1;
  while (FileExists(RecordingFileName(sequence, take + 1, folder))) ++take;
  return take;
}

std::string NewTakeFile(int sequence, std::string_view folder) {
  const std::optional<int> newest = NewestTake(sequence, folder);
  return RecordingFileName(sequence, newest ? *newest + 1 : 1, folder);
}

std::optional<std::string> ChosenTakeFile(int sequence, std::optional<int> pick, std::string_view folder) {
  if (pick) {
    std::string file = RecordingFileName(sequence, *pick, folder);
    if (*pick >= 1 && FileExists(file)) return file;
    return std::nullopt;
  }
  const std::optional<int> newest = NewestTake(sequence, folder);
  if (!newest) return std::nullopt;
  return RecordingFileName(sequence, *newest, folder);
}

}  // namespace rv3
