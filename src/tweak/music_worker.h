// The analysis of the show's music on a thread of its own: the file decoded
// once, its waveform's peak envelope published as soon as it is ready, then
// its bands (for the reactions and the timeline) and its beat grid and bars. The main thread only starts it
// and collects the result when it is done; it never waits for the work. A worker that is no longer wanted is
// told to stop and is joined once it has.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/beats/beat_grid.h"
#include "platform/sound/mono_samples.h"
#include "tweak/music_analysis_runner.h"

namespace rv3 {

// The steps of the work; each is handed the cancel flag, so that a long
// decoding or detection stops early when told to. Without Bands the bands
// are not measured.
struct MusicAnalysisSteps {
  std::function<std::optional<sound::MonoSamples>(const std::string& path, const std::atomic<bool>* cancel)>
      Decode;
  std::function<beats::BarGrid(const std::vector<float>& mono, int sampleRate,
                               const std::atomic<bool>* cancel)>
      Detect;
  std::function<beats::MusicBands(const std::vector<float>& mono, int sampleRate,
                                  const std::atomic<bool>* cancel)>
      Bands;
};
// The sound backend's decoder, aubio's detection and band analysis.
MusicAnalysisSteps RealMusicAnalysisSteps();

class MusicWorker : public MusicAnalysisRunner {
 public:
  explicit MusicWorker(MusicAnalysisSteps steps = RealMusicAnalysisSteps());
  // Stops a running analysis and joins its thread.
  ~MusicWorker() override;
  MusicWorker(const MusicWorker&) = delete;
  MusicWorker& operator=(const MusicWorker&) = delete;

  void Start(const FileVersion& key, MusicAnalysis& analysis) override;
  bool Busy() const override { return thread_.joinable(); }
  std::optional<MusicAnalysisResult> TakeResult() override;
  void Cancel() override { cancel_ = true; }
  // Waits for the analysis under way to end, then gives what TakeResult
  // would: for a caller with nothing else to do (a batch run, a test).
  std::optional<MusicAnalysisResult> Finish();

 private:
  MusicAnalysisSteps steps_;
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  MusicAnalysisResult result_;  // written by the thread before done_, read after
};

}  // namespace rv3
