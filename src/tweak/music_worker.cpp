// The worker's one run: decode, peaks, grid, each step skipped once the run
// is cancelled. The result crosses to the main thread through done_, set
// last with release order and read with acquire order.
#include "tweak/music_worker.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/beats/beat_detector.h"
#include "platform/sound/mono_samples.h"
#include "tweak/waveform_peaks.h"

namespace rv3 {

std::optional<FileVersion> VersionOfFile(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto changed = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return FileVersion{path, size, static_cast<int64_t>(changed.time_since_epoch().count())};
}

MusicWorker::~MusicWorker() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void MusicWorker::Start(const FileVersion& key, MusicAnalysis& analysis) {
  if (Busy()) return;
  cancel_ = false;
  done_ = false;
  started_ = key;
  thread_ = std::thread([this, key, &analysis] {
    const auto begin = std::chrono::steady_clock::now();
    MusicAnalysisResult result;
    result.Key = key;
    if (auto mono = sound::DecodeMonoSamples(key.Path, &cancel_)) {
      result.Decoded = true;
      analysis.PublishPeaks(
          std::make_shared<const WaveformPeaks>(ComputeWaveformPeaks(mono->samples, mono->rate)));
      if (!cancel_) result.Grid = beats::DetectBeatGrid(mono->samples, mono->rate, &cancel_);
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    result_ = std::move(result);
    done_.store(true, std::memory_order_release);
  });
}

std::optional<MusicAnalysisResult> MusicWorker::TakeResult() {
  if (!thread_.joinable() || !done_.load(std::memory_order_acquire)) return std::nullopt;
  thread_.join();  // the thread has finished its work: this returns at once
  if (cancel_) return std::nullopt;
  return std::move(result_);
}

}  // namespace rv3
