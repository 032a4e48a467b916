// 14-bit controls: controller n (0-31) carries the high seven bits and
// controller n + 32 the low seven, as MIDI 1.0 pairs them. Remembers the last
// high half of each pair per channel; which controls are read as pairs is
// the mappings' choice.
#pragma once

#include <array>
#include <optional>

#include "platform/midi/midi_message.h"

namespace rv3::midi {

inline constexpr int kPairCount = 32;  // controllers 0-31 with 32-63
inline constexpr int kFourteenBitTop = 16383;

struct PairValue {
  int Channel = 0;
  int Controller = 0;  // the high half's number, 0-31
  int Value = 0;       // 0-16383
};

class ControlPairs {
 public:
  // A control change of a pair: the value of the pair it changes. The high
  // half alone gives its value with a low half of 0 (a controller that sends
  // only the high half still moves the whole range); a low half before any
  // high half of its pair is ignored. Anything else: nothing.
  std::optional<PairValue> Take(const MidiEvent& event);

 private:
  std::array<std::array<int, kPairCount>, 16> high_{};
  std::array<std::array<bool, kPairCount>, 16> seen_{};
};

}  // namespace rv3::midi
