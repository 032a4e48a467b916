// Fuzz target: an OSC packet from the network, read as rv3 reads it (liblo's
// deserialiser, then the /rv3 address space); whatever is accepted as an
// action must name a parameter that exists and carry finite values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "live/osc_requests.h"
#include "platform/osc/osc_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const rv3::TScene1ParamBorders borders = [] {
    rv3::TScene1ParamBorders b;
    for (int i = 0; i < rv3::kParamCount; ++i) b[i] = {"sing value " + std::to_string(i), 0, 100, "c"};
    b[0] = {"byte clear colour red", 0, 255, "c"};
    return b;
  }();
  rv3::OscMessage message;
  std::string why;
  if (!rv3::ReadOscPacket(data, size, message, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (message.Numbers.size() != message.Types.size()) std::abort();
  const rv3::OscRequest request = rv3::ReadOscRequest(message, borders);
  if (request.What == rv3::OscRequest::Kind::Action) {
    if (!std::isfinite(request.Action.Value) || !std::isfinite(request.Action.Value2)) std::abort();
    const auto verb = request.Action.Verb;
    const bool onParameter = verb == rv3::ControlVerb::SetBase || verb == rv3::ControlVerb::SetOscillators;
    if (onParameter && (request.Action.Parameter < 0 || request.Action.Parameter >= rv3::kParamCount))
      std::abort();
  }
  if (request.What == rv3::OscRequest::Kind::GetParam &&
      (request.Parameter < 0 || request.Parameter >= rv3::kParamCount))
    std::abort();
  return 0;
}
