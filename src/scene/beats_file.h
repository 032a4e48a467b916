// The beats file: the author's correction of the beat grid of a sequence's
// music (tempo, the time of one beat, the beats of a bar and the one that
// starts a bar), kept beside the sequence file so that the sequence format
// stays as it is. Plain text with CR LF lines and "//" comments before each
// value, numbers with the decimal comma.
#pragma once

#include <string>

#include "platform/beats/beat_grid.h"

namespace rv3 {

// The file holds one grid with its bars; Grid.found is true for every grid
// read from it.
using BeatsFileValues = beats::BarGrid;

// The file's text for these values.
std::string FormatBeatsFile(const BeatsFileValues& values);
// Reads the text of `fileName`; a value that is not a number, or lies
// outside its range, throws ConversionError naming the file, line and text.
BeatsFileValues ParseBeatsFile(const std::string& text, const std::string& fileName);
// Writes the file whole: into a temporary file beside it, flushed to the
// disk, then renamed over it, so that a failed save leaves the old file as
// it was. Returns 0 or the error code of the failed step.
int WriteBeatsFile(const std::string& file, const BeatsFileValues& values);

}  // namespace rv3
