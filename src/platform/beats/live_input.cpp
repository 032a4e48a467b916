// The analysis runs on the capture's thread, so that a frame of bands is
// ready as soon as the block that completes its window arrives; the frame
// loop only takes the queue. A loop that stops taking loses the oldest frames.
#include "platform/beats/live_input.h"

#include <cstdio>

#include "platform/sound/mono_samples.h"

namespace rv3::beats {
namespace {

// Frames kept for a frame loop that has stopped taking them: ten seconds.
constexpr double kLongestQueueMs = 10000.0;

}  // namespace

// The delete is done here, where LiveBandAnalysis is a complete type.
void LiveInput::AnalysisDeleter::operator()(LiveBandAnalysis* analysis) const { delete analysis; }

std::unique_ptr<LiveInput> LiveInput::Open(const std::string& device, std::string& error) {
  // The constructor is private, so the object is made with new.
  std::unique_ptr<LiveInput> input(new LiveInput);
  LiveInput* self = input.get();
  // The callback holds a raw pointer and runs on the capture's thread; the destructor resets
  // capture_ first so that no callback outlives the object.
  input->capture_ = sound::AudioCapture::Open(
      device,
      [self](const float* samples, std::size_t count, double at) { self->Arrived(samples, count, at); },
      error);
  if (!input->capture_) return nullptr;
  input->rate_ = input->capture_->Format().Rate;
  input->analysis_.reset(new LiveBandAnalysis(input->rate_));
  // On failure the half-built input is destroyed, and its destructor closes the capture.
  if (!input->analysis_->Ready()) {
    error = "the analysis could not be set up";
    return nullptr;
  }
  // Start comes last, once analysis_ exists, because Arrived uses analysis_ without checking it.
  input->capture_->Start();
  return input;
}

// The capture goes first, so that its thread has stopped before the queue
// and the analysis go.
LiveInput::~LiveInput() { capture_.reset(); }

void LiveInput::Arrived(const float* samples, std::size_t count, double arrivedSeconds) {
  std::lock_guard lock(mutex_);
  Keep(samples, count);
  // fresh_ is a member that is only cleared, so its storage is reused from block to block.
  fresh_.clear();
  analysis_->Feed(samples, count, fresh_);
  // A block that completes no hop adds nothing to the latency figures.
  if (fresh_.empty()) return;
  const double analysed = sound::SteadySeconds();
  // Each block that completes a frame adds its delay from arrival to analysis once, while
  // analysedHops_ counts every frame it produced.
  analysisSeconds_ += analysed - arrivedSeconds;
  analysedHops_ += static_cast<long>(fresh_.size());
  for (const LiveBandsFrame& f : fresh_) queued_.push_back({f, arrivedSeconds, analysed});
  // If HopMs were 5 ms, the last 2000 frames would be kept and the oldest dropped.
  const auto longest = static_cast<std::size_t>(kLongestQueueMs / analysis_->HopMs());
  if (queued_.size() > longest) queued_.erase(queued_.begin(), queued_.end() - static_cast<long>(longest));
}

void LiveInput::Keep(const float* samples, std::size_t count) {
  if (!keepSamples_) return;
  samples_.insert(samples_.end(), samples, samples + count);
  // Ten seconds at rate_; at 48000 Hz that is 480000 samples.
  const auto longest = static_cast<std::size_t>(kLongestQueueMs / 1000.0 * rate_);
  if (samples_.size() > longest)
    samples_.erase(samples_.begin(), samples_.end() - static_cast<long>(longest));
}

void LiveInput::StartFromHere() {
  std::lock_guard lock(mutex_);
  // A new analysis restarts the frame count, the peaks and EndSample at 0. keepSamples_ is never
  // turned off again.
  analysis_.reset(new LiveBandAnalysis(rate_));
  queued_.clear();
  samples_.clear();
  keepSamples_ = true;
}

std::vector<float> LiveInput::TakeSamples() {
  std::lock_guard lock(mutex_);
  std::vector<float> taken;
  // The swap hands over the buffer and leaves samples_ empty for the next call.
  taken.swap(samples_);
  return taken;
}

std::optional<RecordedInput> AnalyseRecordedInput(const std::string& file, std::string& error) {
  const std::optional<sound::MonoSamples> mono = sound::DecodeMonoSamples(file);
  if (!mono || mono->rate <= 0) {
    error = file + " cannot be decoded";
    return std::nullopt;
  }
  // The whole file goes through one fresh analysis in a single Feed, so each EndSample counts from
  // the recording's start.
  LiveBandAnalysis analysis(mono->rate);
  if (!analysis.Ready()) {
    error = "the analysis could not be set up";
    return std::nullopt;
  }
  RecordedInput recorded{mono->rate, analysis.HopMs(), {}};
  analysis.Feed(mono->samples.data(), mono->samples.size(), recorded.Frames);
  return recorded;
}

std::vector<TimedBandsFrame> LiveInput::TakeFrames() {
  std::lock_guard lock(mutex_);
  std::vector<TimedBandsFrame> taken;
  taken.swap(queued_);
  return taken;
}

double LiveInput::HopMs() const { return analysis_->HopMs(); }

LiveLatency LiveInput::Latency() const {
  std::lock_guard lock(mutex_);
  LiveLatency latency;
  latency.BufferMs = capture_->Format().BufferMs();
  latency.HopMs = analysis_->HopMs();
  // The mean delay is the summed block delays over all frames, or 0 before any frame exists.
  latency.AnalysisMs =
      analysedHops_ > 0 ? 1000.0 * analysisSeconds_ / static_cast<double>(analysedHops_) : 0.0;
  return latency;
}

std::string LiveInputDescription(const sound::CaptureFormat& format, const LiveLatency& latency) {
  char text[256];
  // snprintf cuts the line at 255 characters, for example when the device name is long.
  std::snprintf(text, sizeof text,
                "Audio input %s: %d Hz, buffer %d frames (%.1f ms), analysis %.1f ms hop + %.2f ms, "
                "latency %.1f ms before the frame",
                format.Device.c_str(), format.Rate, format.BufferFrames, latency.BufferMs, latency.HopMs,
                latency.AnalysisMs, latency.TotalMs());
  return text;
}

}  // namespace rv3::beats
