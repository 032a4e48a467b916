// A sequence's recording played over a run of the show (--render-frame,
// --export, a show run): its chosen take read, and the engine's
// PlayedRecording set so that each frame draws what the recording drew at
// its running time, as tweak mode drew it live. Which file is the take is
// recording_takes', the state at a time recording_play's.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/form1.h"
#include "live/recording_file.h"
#include "scene/data_file_names.h"

namespace rv3 {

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

}  // namespace rv3
