// The performer's inputs on the running tweak session: the live control that
// applies their actions (its morphs move in the engine's frame, as soon as the
// frame's running time is read: EngineTweak), and the OSC
// endpoint when --osc asks for it. Applying actions is src/live's; reading
// packets is platform/osc's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/live_osc_input.h"
#include "core/engine_sink.h"
#include "live/recorder.h"
#include "live/session_control.h"
#include "live/session_takes.h"

namespace rv3 {

struct StartOptions;

class LiveInput {
 public:
  // `sequence` is the one tweak mode plays: a recording goes to its side file.
  LiveInput(TweakSession& session, EngineSink& log, int sequence, std::function<uint32_t()> ticks);
  ~LiveInput();
  LiveInput(const LiveInput&) = delete;
  LiveInput& operator=(const LiveInput&) = delete;

  // Starts listening as the options say (nothing without --osc); an error
  // text when it cannot ("OSC is not in this build", a port taken, ...).
  std::string Listen(const StartOptions& options);
  // Once a turn of the application's loop: what arrived is applied, and a
  // recording under way is saved when due.
  void Turn();
  SessionControl& Control() { return control_; }
  // Where the inputs send their actions: the session's control, recorded
  // while a recording runs.
  LiveControl& Input() { return recorder_; }
  Recorder& Recording() { return recorder_; }
  // Which take plays, and what a second recording does.
  SessionTakes& Takes() { return takes_; }

 private:
  SessionControl control_;
  EngineSink& log_;
  SessionTakes takes_;
  Recorder recorder_;
  std::function<uint32_t()> ticks_;
  std::unique_ptr<OscInput> osc_;
};

}  // namespace rv3
