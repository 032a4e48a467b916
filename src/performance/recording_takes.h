// Which file a new recording of a sequence goes to, and which of its takes
// plays. A recording never writes over an earlier one: the first is
// sceneseqN.live.txt, each later one the next free take sceneseqN.live.K.txt
// (K from 2). The newest take plays unless another is picked by number.
// Reading and writing the files is recording_file's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scene/data_file_names.h"

namespace rv3 {

// The newest take's number (1 for sceneseqN.live.txt), or nothing when the
// sequence has no recording. Takes are counted up from 2 while they exist.
std::optional<int> NewestTake(int sequence, std::string_view folder = kDataFolder);

// The file a new recording of `sequence` is written to.
std::string NewTakeFile(int sequence, std::string_view folder = kDataFolder);

// The file that plays: take `pick` when given and it exists, otherwise the
// newest; nothing when there is none (or the picked one is missing).
std::optional<std::string> ChosenTakeFile(int sequence, std::optional<int> pick = std::nullopt,
                                          std::string_view folder = kDataFolder);

}  // namespace rv3
