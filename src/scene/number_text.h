// Numbers as text with the decimal comma: the fixed notation in which values
// are written (FixedText) and the one rule by which every data file and typed
// field reads them back. Independent of the C library's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rv3 {

// The value rounded to at most `precision` significant digits (2..18, other
// values are clamped) and at most `decimals` digits after the comma (0..18),
// whichever keeps fewer. Halves are rounded away from zero on the exact
// binary value, so 0.5 -> "1" and 12345 with precision 4 -> "1,235E+4".
// Plain notation ("-12,3500", "255") while the rounded value has at most
// `precision` digits before the comma, else "d,ddd...E+x" with `precision`
// digits. A rounded zero has no sign. NaN and infinities give "NAN", "INF"
// and "-INF" (no reader accepts those).
std::string FixedText(double value, int precision, int decimals);

// The shortest plain text with at most `mostDecimals` decimals that reads
// back as `value` ("200", "-0,25"); with no such text, the one with
// `mostDecimals` decimals.
std::string ShortestFixedText(float value, int mostDecimals);

// A float line: blanks (codes 32 and below) before and after; an optional
// sign, digits with at most one comma (at least one digit in all), then
// optionally E or e, an optional sign and digits. A point is refused.
// The result is correctly rounded. A magnitude of 10^39 or more (10^309 for
// a double) is refused; one beyond the largest value but below that power of
// ten reads as the largest value (FixedText may round up to it: the largest
// single with precision 4 is "3,403E+38"); one below the smallest value
// becomes zero.
bool TryReadFloat(std::string_view text, float& value);
bool TryReadDouble(std::string_view text, double& value);

// An integer line: blanks before, nothing after; an optional sign, then
// decimal digits, or hexadecimal digits after "$", "0x" or "0X"; the value
// must fit a signed 32-bit integer.
bool TryReadInt(std::string_view text, int32_t& value);

// A float line written with a decimal point where the comma belongs ("0.5"):
// the text as it should be written ("0,5"), without the blanks around it.
// Empty when the text has no point, or does not read with a comma either.
std::string WithDecimalComma(std::string_view text);

// The text without its trailing characters of code 32 and below.
std::string_view TrimRight(std::string_view text);

}  // namespace rv3
