// The analysis of the show's music on a thread of its own: the file decoded
// once, its waveform's peak envelope published as soon as it is ready, then
// its beat grid detected. The main thread only starts it and collects the
// result when it is done; it never waits for the work. A worker that is no
// longer wanted is told to stop and is joined once it has.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "platform/beats/beat_grid_fit.h"
#include "tweak/music_analysis.h"

namespace rv3 {

// What tells a file's versions apart: its path, size and the time of its
// last change. The music's analysis is kept while its version is unchanged.
struct FileVersion {
  std::string Path;
  uintmax_t Size = 0;
  int64_t ChangedAt = 0;  // in the file system's own clock ticks
  bool operator==(const FileVersion&) const = default;
};
// Empty when the file does not exist or cannot be looked at.
std::optional<FileVersion> VersionOfFile(const std::string& path);

struct MusicAnalysisResult {
  FileVersion Key;
  bool Decoded = false;  // false: the file could not be read (no peaks, no grid)
  beats::BeatGrid Grid;  // Grid.found false: no regular beat
  double Seconds = 0.0;  // how long the work took
};

class MusicWorker {
 public:
  MusicWorker() = default;
  // Stops a running analysis and joins its thread.
  ~MusicWorker();
  MusicWorker(const MusicWorker&) = delete;
  MusicWorker& operator=(const MusicWorker&) = delete;

  // Starts analysing `key`'s file; the peaks go to `analysis` when ready.
  // Only when not Busy().
  void Start(const FileVersion& key, MusicAnalysis& analysis);
  // A thread was started and its result not yet taken.
  bool Busy() const { return thread_.joinable(); }
  // The finished analysis, once; empty while the work goes on (never waits).
  // A cancelled analysis ends without a result.
  std::optional<MusicAnalysisResult> TakeResult();
  // Asks the running analysis to stop soon; TakeResult then gives nothing.
  void Cancel() { cancel_ = true; }
  // The key of the analysis under way or last started.
  const std::optional<FileVersion>& Started() const { return started_; }

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::optional<FileVersion> started_;
  MusicAnalysisResult result_;  // written by the thread before done_, read after
};

}  // namespace rv3
