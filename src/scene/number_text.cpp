// FixedText rounds on the exact decimal expansion of the binary value (which
// std::to_chars gives digit for digit), so no tie is decided by a second,
// inexact rounding. Reading goes through std::from_chars after the comma has
// been checked and turned into the point that from_chars expects.
#include "scene/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace rv3 {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exact significant digits of |value| (no leading or trailing zeros) and the
// power of ten of the first digit: value = 0.d1d2d3... * 10^(exp10 + 1).
struct ExactDigits {
  std::string digits;
  int exp10 = 0;
};

ExactDigits ExactDecimal(double value) {
  // 767 digits after the first hold any double exactly.
  char buf[800];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 767);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = s.find('e');
  ExactDigits out;
  out.digits.push_back(s[0]);
  for (std::size_t i = 2; i < e; ++i) out.digits.push_back(s[i]);
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), out.exp10);
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

}  // namespace

std::string FixedText(double value, int precision, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = std::clamp(precision, 2, 18);
  decimals = std::clamp(decimals, 0, 18);

  // Rounded digits and the power of ten of the first one; empty = zero.
  std::string digits;
  int exp10 = 0;
  if (value != 0) {
    ExactDigits exact = ExactDecimal(value);
    const int keep = std::min(precision, exact.exp10 + 1 + decimals);
    if (keep >= 0) {
      const bool up = static_cast<int>(exact.digits.size()) > keep && exact.digits[keep] >= '5';
      digits = exact.digits.substr(0, static_cast<std::size_t>(std::max(keep, 0)));
      exp10 = exact.exp10;
      if (up) {
        // Carry through trailing nines; 0.96 kept to 0 digits becomes 1.
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
          ++digits[i];
        } else {
          digits.insert(digits.begin(), '1');
          ++exp10;
        }
      }
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
  }

  std::string out;
  if (digits.empty()) {
    out = "0";
    if (decimals > 0) {
      out += ',';
      out.append(static_cast<std::size_t>(decimals), '0');
    }
    return out;
  }
  if (value < 0) out = "-";
  const auto digitAt = [&](int i) { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0'; };

  if (exp10 + 1 > precision) {
    out += digits[0];
    out += ',';
    for (int i = 1; i < precision; ++i) out += digitAt(i);
    out += exp10 < 0 ? "E-" : "E+";
    out += std::to_string(std::abs(exp10));
    return out;
  }
  // Digit i of `digits` stands for 10^(exp10 - i).
  if (exp10 < 0) {
    out += '0';
  } else {
    for (int p = exp10; p >= 0; --p) out += digitAt(exp10 - p);
  }
  if (decimals > 0) {
    out += ',';
    for (int p = -1; p >= -decimals; --p) out += digitAt(exp10 - p);
  }
  return out;
}

std::string ShortestFixedText(float value, int mostDecimals) {
  for (int decimals = 0; decimals < mostDecimals; ++decimals) {
    std::string text = FixedText(value, 18, decimals);
    float back = 0.0f;
    if (TryReadFloat(text, back) && back == value) return text;
  }
  return FixedText(value, 18, mostDecimals);
}

namespace {

// Checks the float form and rewrites it as from_chars' general form.
// `leadExp10` is the power of ten of the leading significant digit (or a
// very small number for an all-zero mantissa).
bool NormaliseFloat(std::string_view text, std::string& out, bool& negative, long long& leadExp10) {
  std::size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (n > i && IsBlank(text[n - 1])) --n;
  negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string intDigits, fracDigits;
  while (i < n && IsDigit(text[i])) intDigits += text[i++];
  if (i < n && text[i] == ',') {
    ++i;
    while (i < n && IsDigit(text[i])) fracDigits += text[i++];
  }
  if (intDigits.empty() && fracDigits.empty()) return false;
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) {
      // Beyond this, the value is infinite or zero whatever the digits say.
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;

  const std::size_t firstInt = intDigits.find_first_not_of('0');
  if (firstInt != std::string::npos) {
    leadExp10 = static_cast<long long>(intDigits.size() - firstInt) - 1 + exponent;
  } else {
    const std::size_t firstFrac = fracDigits.find_first_not_of('0');
    leadExp10 = firstFrac == std::string::npos ? std::numeric_limits<long long>::min()
                                               : -static_cast<long long>(firstFrac) - 1 + exponent;
  }
  out = (intDigits.empty() ? "0" : intDigits) + "." + (fracDigits.empty() ? "0" : fracDigits) + "e" +
        std::to_string(exponent);
  return true;
}

template <typename T>
bool TryReadReal(std::string_view text, T& value) {
  std::string normal;
  bool negative = false;
  long long leadExp10 = 0;
  if (!NormaliseFloat(text, normal, negative, leadExp10)) return false;
  T result{};
  if (leadExp10 == std::numeric_limits<long long>::min()) {
    result = 0;
  } else {
    auto res =
        std::from_chars(normal.data(), normal.data() + normal.size(), result, std::chars_format::general);
    const bool outOfRange = res.ec == std::errc::result_out_of_range || std::isinf(result);
    if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range) return false;
    if (res.ptr != normal.data() + normal.size()) return false;
    if (outOfRange && leadExp10 <= 0) {
      result = 0;  // too small: rounds to zero
    } else if (outOfRange) {
      // FixedText may round the largest values up past the type's range
      // (3,403E+38 for the largest single): up to the next power of ten
      // they read as the largest value; beyond, they are refused.
      if (leadExp10 > std::numeric_limits<T>::max_exponent10) return false;
      result = std::numeric_limits<T>::max();
    }
  }
  value = negative ? -result : result;
  return true;
}

}  // namespace

bool TryReadFloat(std::string_view text, float& value) { return TryReadReal(text, value); }
bool TryReadDouble(std::string_view text, double& value) { return TryReadReal(text, value); }

bool TryReadInt(std::string_view text, int32_t& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  // from_chars would take a sign of its own; only digits may follow here.
  const char first = text[i];
  if (first == '+' || first == '-') return false;
  uint64_t magnitude = 0;
  auto res = std::from_chars(text.data() + i, text.data() + n, magnitude, base);
  if (res.ec != std::errc() || res.ptr != text.data() + n) return false;
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (magnitude > limit) return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

std::string WithDecimalComma(std::string_view text) {
  std::string_view trimmed = TrimRight(text);
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= 32) trimmed.remove_prefix(1);
  std::string comma(trimmed);
  if (std::count(comma.begin(), comma.end(), '.') != 1) return "";
  std::replace(comma.begin(), comma.end(), '.', ',');
  double value = 0;
  return TryReadDouble(comma, value) ? comma : "";
}

std::string_view TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.substr(0, n);
}

}  // namespace rv3
