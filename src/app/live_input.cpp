// The live control and, when --osc asks for it, its OSC input.
#include "app/live_input.h"

#include "app/program/command_line.h"
#include "live/session_recording.h"

namespace rv3 {

LiveInput::LiveInput(TweakSession& session, EngineSink& log, int sequence, std::function<uint32_t()> ticks)
    : control_(session),
      log_(log),
      takes_(sequence),
      recorder_(control_, session.Form().Show.ParamBorders,
                SessionRecorderHooks(control_, takes_, sequence,
                                     [&log](const std::string& line) { log.LogLine(line); })),
      ticks_(std::move(ticks)) {}

LiveInput::~LiveInput() {
  if (recorder_.Recording()) recorder_.Stop();  // nothing played is lost when the window closes
}

std::string LiveInput::Listen(const StartOptions& options) {
  if (!options.OscPort) return "";
  const TForm2& form = control_.Session().Form();
  std::string error;
  osc_ = OscInput::Open(options, recorder_, form.Show, form.Clock, log_, error);
  return error;
}

void LiveInput::Turn() {
  if (osc_) osc_->Poll();
  recorder_.Frame(ticks_());
}

}  // namespace rv3
