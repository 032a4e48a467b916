// The OSC input applied on the main loop's turn.
#include "live/live_osc.h"

#include <charconv>

#include "platform/osc/osc_packet.h"

namespace rv3 {

// Splits at the last colon, so the host may itself hold colons. An empty host, an empty or
// non-numeric port, trailing text or a port outside 1-65535 give nothing. For example,
// "localhost:9000" gives port 9000, and "localhost:0" gives nothing.
std::optional<OscTarget> ReadOscTarget(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  OscTarget target{text.substr(0, colon), 0};
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data() + colon + 1, end, target.Port);
  if (error != std::errc() || rest != end || target.Port < 1 || target.Port > 65535) return std::nullopt;
  return target;
}

LiveOsc::LiveOsc(OscEndpoint& endpoint, LiveControl& control, const ShowData& show, const EngineClock& clock,
                 EngineSink& log, std::optional<OscTarget> echo)
    : endpoint_(endpoint), control_(control), show_(show), clock_(clock), log_(log), echo_(std::move(echo)) {}

int LiveOsc::Poll() {
  OscOverflow overflow;
  const auto arrivals = endpoint_.Take(overflow);
  // Cleared on every turn, so LastArrivals covers only this Poll.
  arrivals_.clear();
  const uint64_t before = applied_;
  for (const OscArrival& arrival : arrivals) Handle(arrival);
  // All dropped messages are added to the Flood count at once, under their last sender.
  if (overflow.Dropped > 0)
    Refuse(OscRefusal::Flood, std::to_string(overflow.Dropped) + " messages dropped, the queue being full",
           overflow.LastSenderHost, overflow.LastSenderPort, overflow.Dropped);
  // The rise in the running total, which is the number of actions applied on this turn.
  return static_cast<int>(applied_ - before);
}

void LiveOsc::Handle(const OscArrival& arrival) {
  const OscMessage& m = arrival.Message;
  if (!arrival.Refusal.empty())
    return Refuse(OscRefusal::Malformed, arrival.Refusal, m.SenderHost, m.SenderPort);
  const OscRequest request = ReadOscRequest(m, show_.ParamBorders);
  switch (request.What) {
    case OscRequest::Kind::Refused:
      return Refuse(request.Refusal, request.Why, m.SenderHost, m.SenderPort);
    case OscRequest::Kind::GetParam:
      return SendParam(m.SenderHost, m.SenderPort, request.Parameter);
    case OscRequest::Kind::GetTime:
      // Time requests are answered at once and are not counted as applied actions.
      endpoint_.Send(m.SenderHost, m.SenderPort, OscPacket("/rv3/time", {double(clock_.runningTime)}));
      return;
    case OscRequest::Kind::Action:
      break;
  }
  const ControlOutcome outcome = control_.Apply(request.Action);
  // An action that LiveControl refuses is counted as NotApplied, with the message's path in the
  // reason.
  if (!outcome.Applied)
    return Refuse(OscRefusal::NotApplied, m.Path + ": " + outcome.Refusal, m.SenderHost, m.SenderPort);
  ++applied_;
  // Only applied messages record their arrival time.
  arrivals_.push_back(m.Arrival);
  Echo(request.Action, m.Path, m.Numbers);
}

void LiveOsc::Refuse(OscRefusal kind, const std::string& why, const std::string& host, int port,
                     uint64_t count) {
  // Only the first refusal of each kind is logged; later ones only raise the count that Refusals
  // reports.
  uint64_t& counted = refusals_[static_cast<int>(kind)];
  if (counted == 0)
    log_.LogLine("OSC: refused from " + host + ":" + std::to_string(port) + ", " +
                 std::string(OscRefusalName(kind)) + ": " + why +
                 " (more of this kind are counted, not logged)");
  counted += count;
}

void LiveOsc::SendParam(const std::string& host, int port, int parameter) {
  const auto value = control_.CurrentValue(ControlVerb::SetBase, parameter);
  // A parameter without a current value gets no reply.
  if (!value) return;
  endpoint_.Send(host, port,
                 OscPacket("/rv3/param/" + OscParamName(show_.ParamBorders[parameter].Label), {*value}));
}

void LiveOsc::Echo(const ControlAction& action, const std::string& path, const std::vector<double>& numbers) {
  if (!echo_) return;
  const int i = action.Parameter;
  switch (action.Verb) {
    case ControlVerb::SetBase:
      return SendParam(echo_->Host, echo_->Port, i);
    // Setting the oscillators echoes both current values in one message, with 0 where either has
    // none.
    case ControlVerb::SetOscillators:
      endpoint_.Send(echo_->Host, echo_->Port,
                     OscPacket("/rv3/osc/" + OscParamName(show_.ParamBorders[i].Label),
                               {control_.CurrentValue(ControlVerb::SetOscillator1, i).value_or(0),
                                control_.CurrentValue(ControlVerb::SetOscillator2, i).value_or(0)}));
      return;
    default:
      // Other actions echo the message's own path and numbers.
      endpoint_.Send(echo_->Host, echo_->Port, OscPacket(path, numbers));
  }
}

}  // namespace rv3
