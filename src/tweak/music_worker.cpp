// The worker's one run: decode, peaks, bands, grid, each step skipped once the run
// is cancelled. The result crosses to the main thread through done_, set
// last with release order and read with acquire order.
#include "tweak/music_worker.h"

#include <chrono>
#include <memory>

#include "platform/beats/band_analysis.h"
#include "platform/beats/beat_detector.h"
#include "tweak/waveform_peaks.h"

namespace rv3 {

std::optional<FileVersion> VersionOfFile(const std::string& path) {
  FileVersion version{path, {}};
  // A stamp that cannot be read gives an empty version.
  if (!ReadFileStamp(path, version.Stamp)) return std::nullopt;
  return version;
}

MusicAnalysisSteps RealMusicAnalysisSteps() {
  MusicAnalysisSteps steps;
  steps.Decode = [](const std::string& path, const std::atomic<bool>* cancel) {
    return sound::DecodeMonoSamples(path, cancel);
  };
  steps.Detect = [](const std::vector<float>& mono, int sampleRate, const std::atomic<bool>* cancel) {
    return beats::DetectBarGrid(mono, sampleRate, 4, cancel);
  };
  steps.Bands = [](const std::vector<float>& mono, int sampleRate, const std::atomic<bool>* cancel) {
    return beats::AnalyseMusicBands(mono, sampleRate, cancel);
  };
  return steps;
}

MusicWorker::MusicWorker(MusicAnalysisSteps steps) : steps_(std::move(steps)) {}

MusicWorker::~MusicWorker() {
  // Set before the join so a running step sees the flag and ends early instead of holding up the
  // destructor.
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void MusicWorker::Start(const FileVersion& key, MusicAnalysis& analysis) {
  // Assigning to a joinable std::thread would call std::terminate, so a Start while busy is
  // ignored.
  if (Busy()) return;
  cancel_ = false;
  done_ = false;
  // The key is copied into the thread, while this worker and `analysis` are captured by reference
  // and must outlive it.
  thread_ = std::thread([this, key, &analysis] {
    const auto begin = std::chrono::steady_clock::now();
    MusicAnalysisResult result;
    result.Key = key;
    if (auto mono = steps_.Decode(key.Path, &cancel_)) {
      result.Decoded = true;
      // Peaks are published before the bands and the grid are worked out, so the timeline can draw
      // the waveform first.
      analysis.PublishPeaks(
          std::make_shared<const WaveformPeaks>(ComputeWaveformPeaks(mono->samples, mono->rate)));
      if (!cancel_ && steps_.Bands)
        analysis.PublishBands(
            std::make_shared<const beats::MusicBands>(steps_.Bands(mono->samples, mono->rate, &cancel_)));
      if (!cancel_) result.Bars = steps_.Detect(mono->samples, mono->rate, &cancel_);
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // A cancelled run still stores its result; Finish drops it.
    result_ = std::move(result);
    // Release order makes result_ visible to the thread that reads done_ with acquire order.
    done_.store(true, std::memory_order_release);
  });
}

std::optional<MusicAnalysisResult> MusicWorker::TakeResult() {
  // Joins only after done_ is set, when the thread is about to end, so TakeResult never blocks for
  // long.
  if (!thread_.joinable() || !done_.load(std::memory_order_acquire)) return std::nullopt;
  return Finish();
}

std::optional<MusicAnalysisResult> MusicWorker::Finish() {
  if (!thread_.joinable()) return std::nullopt;
  thread_.join();
  // A run cancelled at any point gives no result, even one that completed every step.
  if (cancel_) return std::nullopt;
  return std::move(result_);
}

}  // namespace rv3
