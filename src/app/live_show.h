// A show run played live: the show run's live control and the inputs the
// options ask for (--osc, --midi), turned before every frame; and, when the
// environment names a file in RV3_LIVE_TRACE, each frame's present time and
// each applied OSC message's arrival written there for the latency figures.
// Applying actions is src/live's, reading OSC and MIDI the platform's.
#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/live_midi.h"
#include "app/live_osc_input.h"
#include "live/show_control.h"

namespace rv3 {

class TForm1;
struct StartOptions;

class LiveShow {
 public:
  explicit LiveShow(TForm1& form);
  ~LiveShow();
  LiveShow(const LiveShow&) = delete;
  LiveShow& operator=(const LiveShow&) = delete;

  // Opens the inputs the options ask for; an error text when one cannot.
  std::string Listen(const StartOptions& options);
  // Before each frame: what arrived is applied.
  void Turn();
  // After each frame was presented (the trace's stamps).
  void Presented();
  ShowControl& Control() { return control_; }

 private:
  TForm1& form_;
  ShowControl control_;
  std::unique_ptr<OscInput> osc_;
  std::unique_ptr<LiveMidi> midi_;
  std::ofstream trace_;
  std::vector<std::chrono::steady_clock::time_point> pending_;  // applied, not yet presented
};

}  // namespace rv3
