// A live input's bands: the capture device's blocks analysed on its own
// thread as they arrive, the frames queued for the frame loop to take, and
// the latency that buffer and analysis add. Opening the device is the sound
// layer's business, drawing the reactions the renderer's.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/beats/live_bands.h"
#include "platform/sound/audio_capture.h"

namespace rv3::beats {

// A live frame with the moments (SteadySeconds) that its last block arrived
// and that its analysis was done.
struct TimedBandsFrame {
  LiveBandsFrame Frame;
  double ArrivedSeconds = 0.0, AnalysedSeconds = 0.0;
};

// What the input adds between a sound and its frame of bands: the device's
// buffer, the wait for the hop that completes a window, and the analysis
// itself (its mean so far).
struct LiveLatency {
  double BufferMs = 0.0, HopMs = 0.0, AnalysisMs = 0.0;
  double TotalMs() const { return BufferMs + HopMs + AnalysisMs; }
};

class LiveInput {
 public:
  // Opens `device` (empty: the default input); null with the reason in
  // `error` when it cannot be opened.
  static std::unique_ptr<LiveInput> Open(const std::string& device, std::string& error);
  ~LiveInput();

  const sound::CaptureFormat& Format() const { return capture_->Format(); }
  // The ms between two frames of the analysis.
  double HopMs() const;
  LiveLatency Latency() const;
  // The frames analysed since the last call, oldest first.
  std::vector<TimedBandsFrame> TakeFrames();
  // From here on the input starts afresh at the show's running time 0: the
  // analysis begins again, what was queued goes, and the samples are kept
  // for TakeSamples, so that a recording of them analyses as the run did.
  void StartFromHere();
  // The samples captured since the last call (or StartFromHere), oldest first.
  std::vector<float> TakeSamples();

 private:
  LiveInput() = default;
  void Arrived(const float* samples, std::size_t count, double arrivedSeconds);
  // Adds a block to the samples kept for TakeSamples (a loop that stops
  // taking them loses the oldest, as with the frames).
  void Keep(const float* samples, std::size_t count);

  std::unique_ptr<sound::AudioCapture> capture_;
  // The capture's rate, kept apart: capture_ is already null while the
  // capture's destructor waits for a last block on its thread.
  int rate_ = 0;
  mutable std::mutex mutex_;  // guards everything below
  // Deletes the analysis where the analysis is built: the browser's build,
  // which has none (no aubio), never makes one.
  struct AnalysisDeleter {
    void operator()(LiveBandAnalysis* analysis) const;
  };
  std::unique_ptr<LiveBandAnalysis, AnalysisDeleter> analysis_;
  std::vector<LiveBandsFrame> fresh_;
  std::vector<TimedBandsFrame> queued_;
  bool keepSamples_ = false;
  std::vector<float> samples_;
  double analysisSeconds_ = 0.0;
  long analysedHops_ = 0;
};

// A recording of a live input (what StartFromHere kept, saved as a sound
// file) analysed as the live run analysed it: its frames, each with its
// newest sample's position counted from the recording's start.
struct RecordedInput {
  int Rate = 0;
  double HopMs = 0.0;
  std::vector<LiveBandsFrame> Frames;
};
// Empty, with the reason in `error`, when `file` cannot be decoded.
std::optional<RecordedInput> AnalyseRecordedInput(const std::string& file, std::string& error);

// The log's and the tweak window's line for an open input.
std::string LiveInputDescription(const sound::CaptureFormat& format, const LiveLatency& latency);

}  // namespace rv3::beats
