// The trace is plain text, one line per event, in microseconds of the steady
// clock: "frame PRESENT" for every frame, "osc ARRIVAL PRESENT" for every
// applied message with the first frame presented after it was applied.
#include "app/live_show.h"

#include <optional>

#include "app/program/command_line.h"
#include "engine/form1.h"
#include "live/show_recording.h"
#include "platform/system/environment.h"

namespace rv3 {

namespace {

// --tempo-source's words.
long long Micros(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

}  // namespace

LiveShow::LiveShow(TForm1& form)
    : form_(form),
      control_(form, form),
      recorder_(control_, form.Show.ParamBorders,
                ShowRecorderHooks(control_, form, [&form](const std::string& line) { form.LogLine(line); })) {
  if (const std::string trace = EnvironmentVariable("RV3_LIVE_TRACE"); !trace.empty()) {
    trace_.open(trace, std::ios::binary | std::ios::trunc);
    if (!trace_) form_.LogLine("live trace: cannot write " + trace);
  }
  // A morph under way is drawn at the running time of the frame that shows
  // it, as a recording of it plays back.
  form_.FrameTimeRead = [this] { control_.Frame(); };
}

LiveShow::~LiveShow() {
  form_.FrameTimeRead = nullptr;
  if (recorder_.Recording()) recorder_.Stop();  // nothing played is lost when the show ends
}

void LiveShow::ToggleRecording() {
  const ControlOutcome outcome = recorder_.Apply({ControlVerb::Record, -1, -1.0});
  if (!outcome.Applied) form_.LogLine("recording: " + outcome.Refusal);
}

std::string LiveShow::Listen(const StartOptions& options) {
  if (options.OscPort) {
    std::string error;
    osc_ = OscInput::Open(options, recorder_, form_.Show, form_.Clock, form_, error);
    if (!osc_) return error;
  }
  if (options.Midi) {
    midi_ = std::make_unique<LiveMidi>(
        recorder_, form_.Show.ParamBorders, *options.Midi, [this] { return double(form_.Clock.runningTime); },
        form_);
    // A show run has no beat box: --tempo-source chooses the tempo source,
    // else a tap chooses the taps.
    const std::optional<TempoSource> source = options.ShowTempo;
    if (source) midi_->Tempo().Choose(*source);
    control_.SetTapHandler([this, chosen = source.has_value()](uint32_t now) {
      if (!chosen) midi_->Tempo().Choose(TempoSource::Tap);
      midi_->Tempo().Tap(now);
    });
  } else if (options.ShowTempo == TempoSource::BeatGrid) {
    control_.SetTapHandler([](uint32_t) {});  // the music's grid chosen: taps change nothing
  } else {
    // The tempo the taps set reaches the show through the recorder, which
    // records it.
    taps_ = std::make_unique<TempoSources>(recorder_);
    taps_->Choose(TempoSource::Tap);
    control_.SetTapHandler([this](uint32_t now) { taps_->Tap(now); });
  }
  return "";
}

void LiveShow::Turn() {
  if (midi_) midi_->Turn();
  if (osc_) {
    osc_->Poll();
    if (trace_.is_open())
      pending_.insert(pending_.end(), osc_->LastArrivals().begin(), osc_->LastArrivals().end());
  }
  recorder_.Frame(form_.host.GetTickCount());
}

void LiveShow::Presented() {
  if (!trace_.is_open()) return;
  const long long now = Micros(std::chrono::steady_clock::now());
  trace_ << "frame " << now << '\n';
  for (const auto& arrival : pending_) trace_ << "osc " << Micros(arrival) << ' ' << now << '\n';
  pending_.clear();
}

}  // namespace rv3
