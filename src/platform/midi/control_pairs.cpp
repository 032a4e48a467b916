// The high half of a pair starts a new value; its low half refines it.
#include "platform/midi/control_pairs.h"

namespace rv3::midi {

std::optional<PairValue> ControlPairs::Take(const MidiEvent& e) {
  if (e.Kind != MidiKind::ControlChange || e.Channel < 0 || e.Channel > 15) return std::nullopt;
  if (e.Number >= 0 && e.Number < kPairCount) {
    high_[size_t(e.Channel)][size_t(e.Number)] = e.Value;
    seen_[size_t(e.Channel)][size_t(e.Number)] = true;
    return PairValue{e.Channel, e.Number, e.Value << 7};
  }
  const int pair = e.Number - kPairCount;
  if (pair < 0 || pair >= kPairCount || !seen_[size_t(e.Channel)][size_t(pair)]) return std::nullopt;
  return PairValue{e.Channel, pair, high_[size_t(e.Channel)][size_t(pair)] << 7 | e.Value};
}

}  // namespace rv3::midi
