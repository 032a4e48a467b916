// The parameter model's rules on labels: the type tag (first four characters
// of a label, compared exactly) and the precision and decimals that each tag
// asks for when a value is written to a preset file, shown when selected, or
// shown on the "add"/"sub" buttons of the tweak window.
#pragma once

#include <string_view>

namespace rv3 {

enum class TypeTag { Bool, Byte, Word, Sing, None };

// "bool", "byte", "word", "sing" in exactly that letter case; anything else,
// or a label shorter than four characters, has no tag.
TypeTag TypeTagOf(std::string_view label);

struct TextFormat {
  int precision;
  int decimals;
};

// Base value in a preset file: bool 1/0, byte 3/0, word 5/0, sing 4/4, none 0/0.
TextFormat PresetFileFormat(TypeTag tag);
// Base value shown when a parameter is selected: bool 3/0, byte 3/0,
// word 5/0, sing 4/4, none 3/0.
TextFormat SelectedFormat(TypeTag tag);
// Texts of the "add" and "sub" steps: as PresetFileFormat.
TextFormat StepFormat(TypeTag tag);

// Oscillator values are always written with precision 4 and 4 decimals.
constexpr TextFormat kOscillatorFormat{4, 4};

}  // namespace rv3
