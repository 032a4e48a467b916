// What the timeline knows of the show's music: its beat grid (detected, or
// corrected by the author), the peak envelope of its waveform and its bands.
// A worker thread publishes them when they are ready; the window reads
// snapshots every frame, so every call is safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"

namespace rv3 {

// The grid and bars in effect (Grid.found is false while the tempo is
// unknown), and where they come from.
struct TimelineBeats : beats::BarGrid {
  bool Corrected = false;  // the author's correction rather than the detection
};

// The music's waveform reduced to one low and one high sample value (in
// [-1, 1]) for every MsPerColumn milliseconds.
struct WaveformPeaks {
  double MsPerColumn = 0.0;
  std::vector<float> Low;
  std::vector<float> High;
};

class MusicAnalysis {
 public:
  TimelineBeats Beats() const {
    std::lock_guard lock(mutex_);
    return beats_;
  }
  void PublishBeats(const TimelineBeats& beats) {
    std::lock_guard lock(mutex_);
    beats_ = beats;
  }
  // Null until the envelope is ready.
  std::shared_ptr<const WaveformPeaks> Peaks() const {
    std::lock_guard lock(mutex_);
    return peaks_;
  }
  void PublishPeaks(std::shared_ptr<const WaveformPeaks> peaks) {
    std::lock_guard lock(mutex_);
    peaks_ = std::move(peaks);
  }
  // Null until the bands are measured.
  std::shared_ptr<const beats::MusicBands> Bands() const {
    std::lock_guard lock(mutex_);
    return bands_;
  }
  void PublishBands(std::shared_ptr<const beats::MusicBands> bands) {
    std::lock_guard lock(mutex_);
    bands_ = std::move(bands);
  }

 private:
  mutable std::mutex mutex_;
  TimelineBeats beats_;
  std::shared_ptr<const WaveformPeaks> peaks_;
  std::shared_ptr<const beats::MusicBands> bands_;
};

}  // namespace rv3
