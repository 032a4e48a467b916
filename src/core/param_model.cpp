// Type tags and the text formats they choose.
#include "core/param_model.h"

namespace rv3 {

TypeTag TypeTagOf(std::string_view label) {
  // Labels shorter than four characters have no tag. The case must match exactly, so "Bool" or
  // "BOOL" gives None.
  if (label.size() < 4) return TypeTag::None;
  const std::string_view tag = label.substr(0, 4);
  if (tag == "bool") return TypeTag::Bool;
  if (tag == "byte") return TypeTag::Byte;
  if (tag == "word") return TypeTag::Word;
  if (tag == "sing") return TypeTag::Sing;
  return TypeTag::None;
}

TextFormat PresetFileFormat(TypeTag tag) {
  switch (tag) {
    case TypeTag::Bool:
      // Each pair is {precision, decimals}.
      return {1, 0};
    case TypeTag::Byte:
      return {3, 0};
    case TypeTag::Word:
      return {5, 0};
    case TypeTag::Sing:
      return {4, 4};
    case TypeTag::None:
      break;
  }
  return {0, 0};
}

TextFormat SelectedFormat(TypeTag tag) {
  switch (tag) {
    case TypeTag::Bool:
      // Differs from PresetFileFormat only for Bool and None, where the width is 3 and not 1 or 0.
      return {3, 0};
    case TypeTag::Byte:
      return {3, 0};
    case TypeTag::Word:
      return {5, 0};
    case TypeTag::Sing:
      return {4, 4};
    case TypeTag::None:
      break;
  }
  return {3, 0};
}

// A step's text is therefore as wide as the preset file's, for example 1/0 for a bool.
TextFormat StepFormat(TypeTag tag) { return PresetFileFormat(tag); }

}  // namespace rv3
