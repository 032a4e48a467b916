// What an OSC message asks of rv3: an action, a value to send back, or a
// refusal of a kind (malformed, wrong type, unknown address, no such
// parameter, not finite). The address space is /rv3/...; parameter names are
// the borders file's labels without the type tag, spaces written as '_'.
// Receiving, answering and applying are left to LiveOsc.
#pragma once

#include <string>
#include <string_view>

#include "core/scene_types.h"
#include "performance/control_action.h"
#include "platform/osc/osc_message.h"

namespace rv3 {

enum class OscRefusal {
  None,
  Malformed,
  WrongType,
  UnknownAddress,
  NoSuchParameter,
  NotFinite,
  Flood,
  NotApplied
};
inline constexpr int kOscRefusalKinds = 8;
std::string_view OscRefusalName(OscRefusal kind);

struct OscRequest {
  enum class Kind { Action, GetParam, GetTime, Refused };
  Kind What = Kind::Refused;
  ControlAction Action{ControlVerb::SetBase};  // for Action
  int Parameter = -1;                          // for GetParam
  OscRefusal Refusal = OscRefusal::None;       // for Refused
  std::string Why;                             // for Refused: the address or value refused
};

// "clear colour red" for "byte clear colour red": the label without its
// type tag, spaces as '_' ("clear_colour_red").
std::string OscParamName(const std::string& label);
// The parameter so named, or -1.
int OscParamIndex(const TScene1ParamBorders& borders, std::string_view name);

OscRequest ReadOscRequest(const OscMessage& message, const TScene1ParamBorders& borders);

}  // namespace rv3
