// The recording of a performance that a published show carries: the chosen
// take of its sequence, read whole when publishing, so that one that does
// not read stops the publish with the reader's message, and carried as the
// site's sequence 0's recording. The other files are show_files'; the
// takes and the reader are the performance layer's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "app/program/command_line.h"
#include "app/publish/show_files.h"

namespace rv3 {

struct PublishedTake {
  std::optional<ShowFile> File;  // none: the show goes without a recording
  int Take = 0;
  size_t Events = 0;
  std::string Error;  // not empty: nothing may be published, and why
};

// The take of sequence `seq` in the show at `root` that `choice` picks
// (--take K, else the newest; none with --live off or without a recording).
PublishedTake ChoosePublishedTake(const std::filesystem::path& root, int seq, const RecordingChoice& choice);

}  // namespace rv3
