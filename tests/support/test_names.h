// Names for the cases of value-parameterised tests. gtest accepts only
// letters, digits and underscores in a name; one made from the case itself
// says which case failed and stays the same from build to build.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace rv3::testing {

// Free text as one CamelCase word: letters and digits are kept, every other
// character ends a word and is dropped ("lighting off" -> "LightingOff",
// "VertexBuffer.Lock" -> "VertexBufferLock").
inline std::string CamelName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    name += static_cast<char>(wordStart ? std::toupper(c) : c);
    wordStart = false;
  }
  return name;
}

}  // namespace rv3::testing
