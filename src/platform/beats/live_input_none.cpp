// The browser's build has no live input: aubio, which measures the bands,
// is not in it, so opening one says so.
#include "platform/beats/live_input.h"

namespace rv3::beats {

std::unique_ptr<LiveInput> LiveInput::Open(const std::string&, std::string& error) {
  error = "there is no live audio input in the browser";
  return nullptr;
}

// Open makes no input here, so there is never an analysis to delete.
void LiveInput::AnalysisDeleter::operator()(LiveBandAnalysis*) const {}

LiveInput::~LiveInput() = default;

std::vector<TimedBandsFrame> LiveInput::TakeFrames() { return {}; }

LiveLatency LiveInput::Latency() const { return {}; }

double LiveInput::HopMs() const { return 0.0; }

void LiveInput::StartFromHere() {}

std::vector<float> LiveInput::TakeSamples() { return {}; }

std::optional<RecordedInput> AnalyseRecordedInput(const std::string&, std::string& error) {
  error = "a recorded audio input is not analysed in the browser";
  return std::nullopt;
}

std::string LiveInputDescription(const sound::CaptureFormat&, const LiveLatency&) { return {}; }

}  // namespace rv3::beats
