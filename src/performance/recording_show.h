// A sequence's recording played over a run of the show (--render-frame,
// --export, a show run): its chosen take read, and the engine's
// PlayedRecording set so that each frame draws what the recording drew at
// its running time: as tweak mode drew it live, or for a take of a show run
// the show under the overrides and tempo it held. Which file is the take is
// recording_takes', the state at a time recording_play's.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/form1.h"
#include "performance/recording_file.h"
#include "scene/data_file_names.h"

namespace rv3 {

// Reads the recording `file` for a show with `borders`. Throws
// std::runtime_error when the file cannot be read, ConversionError (file,
// line, text) when a line does not read.
Recording ReadPlayedRecording(const std::string& file, const TScene1ParamBorders& borders);

// The take of `sequence` that plays: `take` when given, else the newest;
// nothing when the sequence has no recording and no take was asked for.
// Throws std::runtime_error when the asked take is missing or the file
// cannot be read, ConversionError (file, line, text) when a line does not
// read.
std::optional<Recording> ReadPlayedTake(int sequence, std::optional<int> take,
                                        const TScene1ParamBorders& borders,
                                        std::string_view folder = kDataFolder);

// From now on `form` draws `recording` over its show, with the show's
// presets and borders as they are when each frame is drawn.
void PlayRecordingOver(TForm1& form, Recording recording);

// For a show run, set before it starts: at its first frame the take of the
// sequence it plays is read and played from then on, unless the launcher's
// PlayRecording box is clear; a take that is missing or does not read is
// said once in the log, and the show plays without it.
void PlayTakeWhenShowStarts(TForm1& form, std::optional<int> take);

// The same for the recording `file` (relative to the working folder), which
// a published show's manifest names in place of its takes.
void PlayRecordingWhenShowStarts(TForm1& form, std::string file);

}  // namespace rv3
