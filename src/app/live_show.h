// A show run played live: the show run's live control, its recorder and the
// inputs the options ask for (--osc, --midi), turned before every frame; and,
// when the environment names a file in RV3_LIVE_TRACE, each frame's present
// time and each applied OSC message's arrival written there for the latency
// figures. Applying and recording actions is src/live's, reading OSC and MIDI
// the platform's.
#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/live_midi.h"
#include "app/live_osc_input.h"
#include "live/recorder.h"
#include "live/show_control.h"
#include "live/tempo_sources.h"

namespace rv3 {

class TForm1;
struct StartOptions;

class LiveShow {
 public:
  explicit LiveShow(TForm1& form);
  // A recording under way is stopped and saved.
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
  // Where the performer's actions go: the show run's control, recorded while
  // a recording runs.
  LiveControl& Input() { return recorder_; }
  Recorder& Recording() { return recorder_; }
  // The record key: starts a recording, or stops the one under way.
  void ToggleRecording();

 private:
  TForm1& form_;
  ShowControl control_;
  Recorder recorder_;
  std::unique_ptr<TempoSources> taps_;  // the taps' keeper without --midi
  std::unique_ptr<OscInput> osc_;
  std::unique_ptr<LiveMidi> midi_;
  std::ofstream trace_;
  std::vector<std::chrono::steady_clock::time_point> pending_;  // applied, not yet presented
};

}  // namespace rv3
