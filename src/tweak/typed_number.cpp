// Typed numbers: the point becomes the data files' comma, and the one
// number rule of scene/number_text reads the rest.
#include "tweak/typed_number.h"

#include <algorithm>

#include "scene/number_text.h"

namespace rv3 {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The shape of a number, whatever its size: sign, digits with one mark at
// most, exponent. Tells "not a number" apart from "too large".
bool NumberShape(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0, marks = 0;
  for (; i < t.size() && (Digit(t[i]) || t[i] == ','); ++i) (t[i] == ',' ? marks : digits)++;
  if (digits == 0 || marks > 1) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t first = i;
    while (i < t.size() && Digit(t[i])) ++i;
    if (i == first) return false;
  }
  return i == t.size();
}

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32) t.remove_prefix(1);
  return TrimRight(t);
}

// 'text', built by appending: GCC 12 warns falsely of an overlapping copy when
// a string is inserted in front of another.
std::string Quoted(std::string_view t) {
  std::string q = "'";
  q.append(t).push_back('\'');
  return q;
}

}  // namespace

TypedNumber ReadTypedNumber(std::string_view text, bool single) {
  const std::string_view typed = Trimmed(text);
  TypedNumber out;
  if (typed.empty()) {
    out.Message = "type a number";
    return out;
  }
  std::string commas(typed);
  // Both marks in one text ("1.000,5") are refused rather than guessed at.
  if (commas.find(',') != std::string::npos && commas.find('.') != std::string::npos) {
    out.Message = Quoted(typed) + " is not a number: one decimal comma or point";
    return out;
  }
  std::replace(commas.begin(), commas.end(), '.', ',');
  if (!NumberShape(commas)) {
    const bool manyMarks = std::count(commas.begin(), commas.end(), ',') > 1;
    out.Message = Quoted(typed) + " is not a number" + (manyMarks ? ": one decimal comma or point" : "");
    return out;
  }
  float singleValue = 0;
  out.Read = single ? TryReadFloat(commas, singleValue) : TryReadDouble(commas, out.Value);
  if (single && out.Read) out.Value = singleValue;
  if (!out.Read) out.Message = Quoted(typed) + " is too large";
  return out;
}

}  // namespace rv3
