// The OSC input --osc asks for, opened for any live control (the tweak
// session's or a show run's): the endpoint on its address and port, and the
// reader that applies what arrives. Reading packets is platform/osc's,
// applying them src/live's.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_clock.h"
#include "core/engine_sink.h"
#include "core/show_data.h"
#include "performance/live_control.h"

namespace rv3 {

struct StartOptions;
class LiveOsc;

class OscInput {
 public:
  // Listens as the options say; nothing, with `error` set, when it cannot
  // ("OSC is not in this build", a port taken, ...). The log says where it
  // listens.
  static std::unique_ptr<OscInput> Open(const StartOptions& options, LiveControl& control,
                                        const ShowData& show, const EngineClock& clock, EngineSink& log,
                                        std::string& error);
  ~OscInput();
  OscInput(const OscInput&) = delete;
  OscInput& operator=(const OscInput&) = delete;

  // Everything waiting is applied; how many actions were.
  int Poll();
  // When the messages applied by the last Poll arrived, stamped on receipt.
  const std::vector<std::chrono::steady_clock::time_point>& LastArrivals() const;

 private:
  struct Parts;
  explicit OscInput(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace rv3
