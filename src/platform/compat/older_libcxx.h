// What the WebAssembly toolchain's older C++ library lacks and the engine
// uses: std::bit_cast and the floating-point std::to_chars / std::from_chars.
// Force-included into every file of the wasm build only; never included by
// hand, and the native build never sees it.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif

namespace std {
namespace older_libcxx {

// printf with the C locale's point, which is the only locale the wasm
// runtime has.
inline to_chars_result PrintFloat(char* first, char* last, const char* format, int precision, double value) {
  const ptrdiff_t room = last - first;
  char buf[1100];
  const int n = std::snprintf(buf, sizeof buf, format, precision, value);
  if (n < 0 || n > room) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc{}};
}

inline const char* FormatOf(chars_format fmt) {
  switch (fmt) {
    case chars_format::scientific:
      return "%.*e";
    case chars_format::fixed:
      return "%.*f";
    case chars_format::hex:
      return "%.*a";
    default:
      return "%.*g";
  }
}

// The accepted text of from_chars: an optional '-', digits with an optional
// point, and (unless fixed) an exponent; "inf", "infinity" and "nan".
inline size_t ScanLength(const char* first, const char* last, chars_format fmt) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const auto lowerEquals = [&](const char* word) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (lowerEquals("infinity")) return static_cast<size_t>(p + 8 - first);
  if (lowerEquals("inf") || lowerEquals("nan")) return static_cast<size_t>(p + 3 - first);
  size_t digits = 0;
  while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return 0;
  if (fmt != chars_format::fixed && p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* expDigits = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    if (q > expDigits)
      p = q;
    else if (fmt == chars_format::scientific)
      return 0;
  } else if (fmt == chars_format::scientific) {
    return 0;
  }
  return static_cast<size_t>(p - first);
}

template <class Float>
from_chars_result ParseFloat(const char* first, const char* last, Float& value, chars_format fmt) {
  const size_t n = ScanLength(first, last, fmt);
  if (n == 0) return {first, errc::invalid_argument};
  std::string text(first, n);
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  const Float narrowed = static_cast<Float>(parsed);
  if (errno == ERANGE || (__builtin_isinf(narrowed) && !__builtin_isinf(parsed)))
    return {first + n, errc::result_out_of_range};
  value = narrowed;
  return {first + n, errc{}};
}

}  // namespace older_libcxx

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return older_libcxx::PrintFloat(first, last, older_libcxx::FormatOf(fmt), precision, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return older_libcxx::PrintFloat(first, last, older_libcxx::FormatOf(fmt), precision, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return older_libcxx::ParseFloat(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return older_libcxx::ParseFloat(first, last, value, fmt);
}

}  // namespace std
