// The fields of TScene1Frame in record order: name, byte offset, kind and the
// parameter index that fills it (-1 for BuildFrame's arguments). Used to
// print a frame record and to check the packed layout.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/scene_frame.h"

namespace rv3 {

enum class FieldKind { U8, U16, U32, I32, F32 };

// The evaluator that fills a field (None for BuildFrame's arguments).
enum class EvalKind { None, Bool, Byte, Word, Single };

struct FrameField {
  std::string_view Name;
  std::size_t Offset;
  FieldKind Kind;
  int Param;
  EvalKind Eval;
};

constexpr int kFrameFieldCount = 97;

const std::array<FrameField, kFrameFieldCount>& FrameFields();

// Size in bytes of a field of that kind.
std::size_t FieldSize(FieldKind kind);

// The field's value as text: integers in decimal, singles with up to 9
// significant digits and the decimal comma.
std::string FieldText(const TScene1Frame& frame, const FrameField& field);

}  // namespace rv3
