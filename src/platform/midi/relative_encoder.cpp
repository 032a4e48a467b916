// The two encodings of a step in seven bits.
#include "platform/midi/relative_encoder.h"

namespace rv3::midi {

int RelativeStep(int value, RelativeForm form) {
  if (form == RelativeForm::Offset64) return value - 64;
  return value < 64 ? value : value - 128;
}

std::string_view RelativeFormName(RelativeForm form) {
  return form == RelativeForm::Offset64 ? "offset64" : "twos";
}

std::optional<RelativeForm> RelativeFormNamed(std::string_view name) {
  if (name == "twos") return RelativeForm::TwosComplement;
  if (name == "offset64") return RelativeForm::Offset64;
  return std::nullopt;
}

}  // namespace rv3::midi
