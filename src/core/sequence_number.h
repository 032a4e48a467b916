// The range of a sequence number, said once: the command line, the page's
// address and a site's manifest refuse a number outside it with the same
// words. Which sequence files exist is left to the launcher.
#pragma once

#include <string>

namespace rv3 {

inline constexpr int kLastSequenceNumber = 254;

inline bool IsSequenceNumber(long long n) { return n >= 0 && n <= kLastSequenceNumber; }

// The words every refusal of a sequence number ends with.
inline std::string SequenceNumberRange() {
  return "a sequence number 0 to " + std::to_string(kLastSequenceNumber);
}

}  // namespace rv3
