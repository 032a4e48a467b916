// The parameter borders file: label, lower and upper border and category of
// each of the 94 parameters, parsed from text and loaded into the show (LoadParamBorders).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine_sink.h"
#include "core/scene_types.h"
#include "core/show_data.h"

namespace rv3 {

// Reads the header and the 94 five-line blocks into `borders`, row by row
// (rows before a failing line stay overwritten). An upper border line that
// is "numberoftextures" (any letter case, trailing blanks allowed) gives
// textureCount - 1. Nothing after block 93 is read. Throws ConversionError.
void ParseParamBorders(std::string_view text, const std::string& fileName, uint8_t textureCount,
                       TScene1ParamBorders& borders);

// Reads prefix + ".txt" into Show.ParamBorders; false when the file is
// missing or cannot be read. A bad value ends the run through the sink.
bool LoadParamBorders(ShowData& Show, EngineSink& Sink, const std::string& prefix);

}  // namespace rv3
