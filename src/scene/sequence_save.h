// Writing the show's entries back into a scene sequence file, changing as
// little as the edits need: an entry that stays keeps its block, with only
// the lines of the numbers that changed rewritten (each keeping the blanks
// around its number and its line end); a deleted entry's block is cut out; a
// new entry's block is written in the style of the file's own blocks. The
// title, comments, settings and every other byte stay as they were.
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

// `text` (the file `fileName` as read) holding `entries` in their order. The
// file's entries are matched to `entries` so that the fewest lines change:
// a block whose entry is unchanged is kept byte for byte, a block is removed
// for an entry that is gone, and a new entry's block takes its blanks, line
// ends, separator line and the text of every number it shares from the
// file's block most like it (a duplicate copies its original's lines).
// Throws ConversionError for a line of the file that does not read, and
// SequenceSaveError for a show of no entries or more than the file format
// holds, or for a text that would not read back as `entries`.
std::string WithSequenceEntries(std::string_view text, const std::string& fileName,
                                const std::vector<TScene1SeqEntry>& entries);

// Reads `fileName`, writes `entries` into it as above and replaces the file
// whole. Throws SequenceSaveError (with the I/O error) or ConversionError; on
// a throw the file is unchanged.
void SaveSequenceEntries(const std::string& fileName, const std::vector<TScene1SeqEntry>& entries);

// Only the windows of `entries` written into the file's first entries, the
// save of a timeline that moves entries but neither adds nor deletes them:
// a file that holds fewer entries than the show (it lost one behind the
// timeline's back) is refused, naming the line where it ends.
void SaveEntryWindows(const std::string& fileName, const std::vector<TScene1SeqEntry>& entries);

}  // namespace rv3
