// The live control and, when --osc asks for it, its OSC input.
#include "app/live_input.h"

#include "app/program/command_line.h"

namespace rv3 {

LiveInput::LiveInput(TweakSession& session, EngineSink& log) : control_(session), log_(log) {}

LiveInput::~LiveInput() = default;

std::string LiveInput::Listen(const StartOptions& options) {
  if (!options.OscPort) return "";
  const TForm2& form = control_.Session().Form();
  std::string error;
  osc_ = OscInput::Open(options, control_, form.Show, form.Clock, log_, error);
  return error;
}

void LiveInput::Turn() {
  if (osc_) osc_->Poll();
  control_.Frame();
}

}  // namespace rv3
