// Endless encoders that send steps instead of positions, in the two forms
// controllers commonly use. Pure; which controls are encoders is the
// mappings' choice.
#pragma once

#include <optional>
#include <string_view>

namespace rv3::midi {

enum class RelativeForm {
  TwosComplement,  // 1-63 up, 127-64 down (127 is one step down)
  Offset64,        // 65-127 up, 63-0 down, 64 no step
};

// The signed step of a control value 0-127.
int RelativeStep(int value, RelativeForm form);

// The form's name in the mappings file ("twos" or "offset64") and back.
std::string_view RelativeFormName(RelativeForm form);
std::optional<RelativeForm> RelativeFormNamed(std::string_view name);

}  // namespace rv3::midi
