// OSC played live: on each turn of the main loop, what the endpoint received
// is read into requests and applied through LiveControl; /rv3/get/... is
// answered to its sender; every applied change is echoed to a control
// surface when one is named. Refusals are counted and logged once per kind
// with their sender. Receiving is left to platform/osc.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/engine_clock.h"
#include "core/engine_sink.h"
#include "core/show_data.h"
#include "live/osc_requests.h"
#include "performance/live_control.h"
#include "platform/osc/osc_endpoint.h"

namespace rv3 {

// Where changes are echoed: --osc-send HOST:PORT.
struct OscTarget {
  std::string Host;
  int Port = 0;
};
// "HOST:PORT" read; nothing when it is not of that form.
std::optional<OscTarget> ReadOscTarget(const std::string& text);

class LiveOsc {
 public:
  LiveOsc(OscEndpoint& endpoint, LiveControl& control, const ShowData& show, const EngineClock& clock,
          EngineSink& log, std::optional<OscTarget> echo = std::nullopt);

  // The main loop's turn: everything waiting is applied. Returns how many
  // actions were applied.
  int Poll();
  // How many messages were refused, by kind.
  const std::array<uint64_t, kOscRefusalKinds>& Refusals() const { return refusals_; }
  uint64_t Applied() const { return applied_; }
  // When the messages applied in the last Poll arrived (for the latency figure).
  const std::vector<std::chrono::steady_clock::time_point>& LastArrivals() const { return arrivals_; }

 private:
  void Handle(const OscArrival& arrival);
  void Refuse(OscRefusal kind, const std::string& why, const std::string& host, int port, uint64_t count = 1);
  void Echo(const ControlAction& action, const std::string& path, const std::vector<double>& numbers);
  void SendParam(const std::string& host, int port, int parameter);

  OscEndpoint& endpoint_;
  LiveControl& control_;
  const ShowData& show_;
  const EngineClock& clock_;
  EngineSink& log_;
  std::optional<OscTarget> echo_;
  std::array<uint64_t, kOscRefusalKinds> refusals_{};
  uint64_t applied_ = 0;
  std::vector<std::chrono::steady_clock::time_point> arrivals_;
};

}  // namespace rv3
