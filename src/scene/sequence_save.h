// Writing edited entry windows back into a scene sequence file. Only the
// lines of the numbers that changed are rewritten, each keeping the blanks
// around its number and its line end; the title, the comments, the settings,
// the separator lines and every other byte stay as they were.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_types.h"

namespace rv3 {

// A sequence file that cannot take the entries: its file, line and what was
// wrong are in what().
struct SequenceSaveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `text` (the file `fileName` as read) with the WindowStart and WindowEnd
// lines of each entry set to `entries`' values where they differ. The text
// must hold at least as many entries as `entries`; throws SequenceSaveError
// otherwise, or ConversionError for a window line that is not a number.
std::string WithEntryWindows(std::string_view text, const std::string& fileName,
                             const std::vector<TScene1SeqEntry>& entries);

// Reads `fileName`, sets the windows of `entries` in it and replaces the
// file whole. Checks first that the new text reads back to the same windows.
// Throws SequenceSaveError (with the I/O error) or ConversionError; on a
// throw the file is unchanged.
void SaveEntryWindows(const std::string& fileName, const std::vector<TScene1SeqEntry>& entries);

}  // namespace rv3
