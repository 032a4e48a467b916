// The clamp and the smooth-or-switch rule of a parameter, from its label's
// type tag and words.
#include "performance/param_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/param_model.h"

namespace rv3 {

namespace {

// Words of a byte or word label that name an amount rather than a choice.
constexpr std::array<std::string_view, 5> kAmountWords = {"colour", "alpha", "count", "interval",
                                                          "reference"};

}  // namespace

std::optional<float> ClampedBase(const TScene1ParamBorder& border, double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double low = std::min(border.MinVal, border.MaxVal);
  const double high = std::max(border.MinVal, border.MaxVal);
  switch (TypeTagOf(border.Label)) {
    case TypeTag::Bool:
      return value >= 0.5 ? 1.0f : 0.0f;
    case TypeTag::Byte:
    case TypeTag::Word:
      return static_cast<float>(std::clamp(std::round(value), std::ceil(low), std::floor(high)));
    case TypeTag::Sing:
    case TypeTag::None:
      break;
  }
  return static_cast<float>(std::clamp(value, low, high));
}

bool ContinuousParam(const TScene1ParamBorder& border) {
  switch (TypeTagOf(border.Label)) {
    case TypeTag::Sing:
      return true;
    case TypeTag::Byte:
    case TypeTag::Word:
      return std::any_of(kAmountWords.begin(), kAmountWords.end(),
                         [&](std::string_view word) { return border.Label.find(word) != std::string::npos; });
    case TypeTag::Bool:
    case TypeTag::None:
      break;
  }
  return false;
}

}  // namespace rv3
