// A number typed into a field of the tweak window, read as the author meant
// it: a decimal comma or a decimal point. The data files keep their own rule
// (scene/number_text: a comma only); what a field does with the value, and
// where its message is shown, is the field's business.
#pragma once

#include <string>
#include <string_view>

namespace rv3 {

struct TypedNumber {
  bool Read = false;    // the text is a number
  double Value = 0;     // the number, when Read
  std::string Message;  // when not Read: a short line to show beside the field
};

// Blanks around; an optional sign, digits with at most one decimal comma or
// point (at least one digit in all), optionally E or e with an optional sign
// and digits. No hexadecimal, NaN or infinity. `single` limits the magnitude
// to what a single holds (the parameters and oscillators), else a double's.
TypedNumber ReadTypedNumber(std::string_view text, bool single = true);

}  // namespace rv3
