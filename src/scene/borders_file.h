// The parameter borders file: label, lower and upper border and category of
// each of the 94 parameters (TForm1::LoadParamBorders is defined here too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/scene_types.h"

namespace rv3 {

// Reads the header and the 94 five-line blocks into `borders`, row by row
// (rows before a failing line stay overwritten). An upper border line that
// is "numberoftextures" (any letter case, trailing blanks allowed) gives
// textureCount - 1. Nothing after block 93 is read. Throws ConversionError.
void ParseParamBorders(std::string_view text, const std::string& fileName, uint8_t textureCount,
                       TScene1ParamBorders& borders);

}  // namespace rv3
