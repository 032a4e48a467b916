// Fuzz target: the number readers on arbitrary text, and FixedText on
// arbitrary doubles: its text must read back, within half a unit of the last
// digit kept.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "scene/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  float f = 0;
  double d = 0;
  int32_t i = 0;
  const bool isFloat = rv3::TryReadFloat(text, f);
  const bool isDouble = rv3::TryReadDouble(text, d);
  rv3::TryReadInt(text, i);
  if (isFloat && !std::isfinite(f)) __builtin_trap();
  if (isFloat && !isDouble) __builtin_trap();  // the float range is the smaller one

  if (size < 10) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;
  const int precision = data[8] % 20;
  const int decimals = data[9] % 20;
  const std::string out = rv3::FixedText(value, precision, decimals);
  double back = 0;
  if (!rv3::TryReadDouble(out, back)) __builtin_trap();
  // The digits kept: the larger of the two units the rule allows.
  const int p = precision < 2 ? 2 : precision > 18 ? 18 : precision;
  const int dec = decimals > 18 ? 18 : decimals;
  const double exp10 = value == 0 ? 0 : std::floor(std::log10(std::fabs(value)));
  const double unit = std::fmax(std::pow(10.0, exp10 + 1 - p), std::pow(10.0, -dec));
  // Rounding up past the largest double reads back as the largest double.
  if (std::fabs(back) == std::numeric_limits<double>::max()) return 0;
  if (std::fabs(back - value) > unit * 0.5000001 + std::fabs(value) * 1e-15) __builtin_trap();
  return 0;
}
