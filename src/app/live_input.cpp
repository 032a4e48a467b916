// The live control and, in builds with OSC, its endpoint.
#include "app/live_input.h"

#include "app/program/command_line.h"
#include "live/session_recording.h"

#ifdef RV3_OSC
#include "live/live_osc.h"
#include "platform/osc/osc_endpoint.h"
#endif

namespace rv3 {

#ifdef RV3_OSC
struct LiveInput::Osc {
  std::unique_ptr<OscEndpoint> Endpoint;
  std::unique_ptr<LiveOsc> Input;
};
#else
struct LiveInput::Osc {};
#endif

LiveInput::LiveInput(TweakSession& session, EngineSink& log, int sequence, std::function<uint32_t()> ticks)
    : control_(session),
      log_(log),
      recorder_(
          control_, session.Form().Show.ParamBorders,
          SessionRecorderHooks(control_, sequence, [&log](const std::string& line) { log.LogLine(line); })),
      ticks_(std::move(ticks)) {}

LiveInput::~LiveInput() {
  if (recorder_.Recording()) recorder_.Stop();  // nothing played is lost when the window closes
}

std::string LiveInput::Listen(const StartOptions& options) {
  if (!options.OscPort) return "";
#ifdef RV3_OSC
  std::optional<OscTarget> echo;
  if (!options.OscSend.empty() && !(echo = ReadOscTarget(options.OscSend)))
    return "--osc-send needs HOST:PORT, not '" + options.OscSend + "'";
  std::string error;
  auto endpoint = OscEndpoint::Open(options.OscBind, *options.OscPort, error);
  if (!endpoint) return "--osc: " + error;
  osc_ = std::make_unique<Osc>();
  const TForm2& form = control_.Session().Form();
  osc_->Input = std::make_unique<LiveOsc>(*endpoint, recorder_, form.Show, form.Clock, log_, echo);
  osc_->Endpoint = std::move(endpoint);
  log_.LogLine("OSC: listening on " + options.OscBind + ":" + std::to_string(*options.OscPort) +
               (echo ? ", echoing to " + options.OscSend : std::string()));
  return "";
#else
  return "--osc: OSC is not in this build";
#endif
}

void LiveInput::Turn() {
#ifdef RV3_OSC
  if (osc_) osc_->Input->Poll();
#endif
  control_.Frame();
  recorder_.Frame(ticks_());
}

}  // namespace rv3
