// Column by column: each column's first and last sample follow from its
// start time, so that columns never drift from the music's time however long
// the track.
#include "tweak/waveform_peaks.h"

#include <algorithm>
#include <cmath>

namespace rv3 {

WaveformPeaks ComputeWaveformPeaks(const std::vector<float>& mono, int sampleRate, double msPerColumn) {
  WaveformPeaks peaks;
  if (mono.empty() || sampleRate <= 0 || !(msPerColumn > 0.0)) return peaks;
  peaks.MsPerColumn = msPerColumn;
  const double samplesPerColumn = msPerColumn * sampleRate / 1000.0;
  const auto columns = static_cast<size_t>(std::ceil(static_cast<double>(mono.size()) / samplesPerColumn));
  peaks.Low.reserve(columns);
  peaks.High.reserve(columns);
  for (size_t c = 0; c < columns; ++c) {
    const auto from = static_cast<size_t>(std::llround(static_cast<double>(c) * samplesPerColumn));
    const auto to = std::min(mono.size(), static_cast<size_t>(std::llround((c + 1.0) * samplesPerColumn)));
    if (from >= to) {
      peaks.Low.push_back(0.0f);
      peaks.High.push_back(0.0f);
      continue;
    }
    const auto [low, high] = std::minmax_element(mono.begin() + static_cast<std::ptrdiff_t>(from),
                                                 mono.begin() + static_cast<std::ptrdiff_t>(to));
    peaks.Low.push_back(std::clamp(*low, -1.0f, 1.0f));
    peaks.High.push_back(std::clamp(*high, -1.0f, 1.0f));
  }
  return peaks;
}

}  // namespace rv3
