// The OSC input, in builds with OSC; without, Open says so.
#include "app/live_osc_input.h"

#include "app/program/command_line.h"

#ifdef RV3_OSC
#include "live/live_osc.h"
#include "platform/osc/osc_endpoint.h"
#endif

namespace rv3 {

#ifdef RV3_OSC
struct OscInput::Parts {
  std::unique_ptr<OscEndpoint> Endpoint;
  std::unique_ptr<LiveOsc> Reader;
};

std::unique_ptr<OscInput> OscInput::Open(const StartOptions& options, LiveControl& control,
                                         const ShowData& show, const EngineClock& clock, EngineSink& log,
                                         std::string& error) {
  // The echo target is read before the port is opened, so a malformed --osc-send fails without
  // binding anything. Inside the condition `echo` is set to the parsed target; an empty OscSend
  // leaves it empty, and nothing is echoed.
  std::optional<OscTarget> echo;
  if (!options.OscSend.empty() && !(echo = ReadOscTarget(options.OscSend))) {
    error = "--osc-send needs HOST:PORT, not '" + options.OscSend + "'";
    return nullptr;
  }
  auto parts = std::make_unique<Parts>();
  // OscPort is dereferenced unchecked, so callers call Open only when --osc gave a port, as
  // LiveShow::Listen does.
  parts->Endpoint = OscEndpoint::Open(options.OscBind, *options.OscPort, error);
  if (!parts->Endpoint) {
    // The endpoint's own text is kept and prefixed, so the message names the option that failed.
    error = "--osc: " + error;
    return nullptr;
  }
  // The reader is built on *Endpoint and declared after it in Parts, so it is destroyed before the
  // endpoint.
  parts->Reader = std::make_unique<LiveOsc>(*parts->Endpoint, control, show, clock, log, echo);
  log.LogLine("OSC: listening on " + options.OscBind + ":" + std::to_string(*options.OscPort) +
              (echo ? ", echoing to " + options.OscSend : std::string()));
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  return std::unique_ptr<OscInput>(new OscInput(std::move(parts)));
}

int OscInput::Poll() { return parts_->Reader->Poll(); }
const std::vector<std::chrono::steady_clock::time_point>& OscInput::LastArrivals() const {
  return parts_->Reader->LastArrivals();
}
#else
// Without OSC, Open always refuses, Poll applies nothing and LastArrivals is empty, so callers
// need no #ifdef of their own.
struct OscInput::Parts {};

std::unique_ptr<OscInput> OscInput::Open(const StartOptions&, LiveControl&, const ShowData&,
                                         const EngineClock&, EngineSink&, std::string& error) {
  error = "--osc: OSC is not in this build";
  return nullptr;
}

int OscInput::Poll() { return 0; }
const std::vector<std::chrono::steady_clock::time_point>& OscInput::LastArrivals() const {
  // A function-local static, so the returned reference outlives the call.
  static const std::vector<std::chrono::steady_clock::time_point> none;
  return none;
}
#endif

OscInput::OscInput(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defaulted here, where Parts is a complete type, as std::unique_ptr<Parts> needs for its deleter.
OscInput::~OscInput() = default;

}  // namespace rv3
