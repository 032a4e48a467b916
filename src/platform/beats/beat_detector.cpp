// Onsets by aubio, strengths from the sound's level, the grid by the fit.
// aubio's objects are owned here for the length of one call.
#include "platform/beats/beat_detector.h"

#include <algorithm>
#include <cmath>

#include "platform/beats/aubio_objects.h"
#include "platform/beats/bar_start.h"
#include "platform/sound/mono_samples.h"

namespace rv3::beats {
namespace {

// aubio analyses windows of 1024 samples that advance 256 samples at a time, so input shorter than
// one window gives no onsets at all.
constexpr uint_t kWindow = 1024;
constexpr uint_t kHop = 256;
// Windows before and after an onset over which its rise in level is measured.
constexpr double kLevelBeforeFrom = -0.070, kLevelBeforeTo = -0.020;
// For an onset at t = 1.0 s, the level before is measured over 0.930 to 0.980 s and the level
// after over 0.990 to 1.040 s; the gap between them keeps the onset's own attack out of the
// quieter side.
constexpr double kLevelAfterFrom = -0.010, kLevelAfterTo = 0.040;

// Seconds become sample indices clamped to [0, size], so a window running off either end shrinks;
// at 48000 Hz, from = -0.04 and to = 0.01 cover samples 0 to 480, and a window lying wholly
// outside gives 0.
double Rms(const std::vector<float>& mono, int rate, double from, double to) {
  const auto clampIndex = [&](double s) {
    return static_cast<size_t>(std::clamp(s * rate, 0.0, static_cast<double>(mono.size())));
  };
  const size_t a = clampIndex(from), b = clampIndex(to);
  if (b <= a) return 0.0;
  double sum = 0.0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(mono[i]) * mono[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

}  // namespace

std::vector<Onset> DetectOnsets(const std::vector<float>& mono, int sampleRate,
                                const std::atomic<bool>* cancel) {
  std::vector<Onset> onsets;
  if (sampleRate <= 0 || mono.size() < kWindow) return onsets;
  OnsetPtr detector(new_aubio_onset("specflux", kWindow, kHop, static_cast<uint_t>(sampleRate)));
  VectorPtr hop(new_fvec(kHop));
  VectorPtr found(new_fvec(1));
  // If any of the three aubio objects could not be made, no onsets are returned.
  if (!detector || !hop || !found) return onsets;
  // Onsets closer than 40 ms to the previous one are not reported.
  aubio_onset_set_minioi_ms(detector.get(), 40.0f);
  constexpr size_t kHopsBetweenCancelChecks = 1024;
  // Only whole hops are fed, so fewer than 256 trailing samples are never analysed. Cancel is
  // checked on the first hop and then every 1024 hops, and a cancelled run returns nothing rather
  // than the onsets found so far.
  for (size_t start = 0, hops = 0; start + kHop <= mono.size(); start += kHop, ++hops) {
    if (cancel && hops % kHopsBetweenCancelChecks == 0 && cancel->load()) return {};
    std::copy_n(mono.begin() + static_cast<ptrdiff_t>(start), kHop, hop->data);
    aubio_onset_do(detector.get(), hop.get(), found.get());
    if (found->data[0] == 0.0f) continue;
    // The onset time is read from aubio, in seconds, rather than from this hop's start.
    const double t = aubio_onset_get_last_s(detector.get());
    const double rise = Rms(mono, sampleRate, t + kLevelAfterFrom, t + kLevelAfterTo) -
                        Rms(mono, sampleRate, t + kLevelBeforeFrom, t + kLevelBeforeTo);
    // An onset whose level does not rise is dropped, and the rise itself becomes the onset's
    // strength.
    if (rise > 0.0) onsets.push_back({t, rise});
  }
  return onsets;
}

BeatGrid DetectBeatGrid(const std::vector<float>& mono, int sampleRate, const std::atomic<bool>* cancel) {
  if (sampleRate <= 0) return {};
  std::vector<Onset> onsets = DetectOnsets(mono, sampleRate, cancel);
  // A cancel that comes after the last check inside DetectOnsets still prevents a fit on the
  // complete onsets.
  if (cancel && cancel->load()) return {};
  // The track's length is the sample count over the rate; 441000 samples at 44100 Hz give 10 s.
  return FitBeatGrid(onsets, static_cast<double>(mono.size()) / sampleRate);
}

BarGrid DetectBarGrid(const std::vector<float>& mono, int sampleRate, int beatsPerBar,
                      const std::atomic<bool>* cancel) {
  BarGrid bars;
  bars.BeatsPerBar = beatsPerBar;
  bars.Grid = DetectBeatGrid(mono, sampleRate, cancel);
  // Without a grid, BarStartBeat stays 0, but the requested BeatsPerBar is kept.
  if (!bars.Grid.found) return bars;
  bars.BarStartBeat = FindBarStartBeat(mono, sampleRate, bars.Grid, beatsPerBar, cancel);
  // A cancelled search returns a default BarGrid, not the grid found so far.
  if (cancel && cancel->load()) return {};
  return bars;
}

BarGrid DetectBarGridInFile(const std::string& path) {
  const auto mono = sound::DecodeMonoSamples(path);
  if (!mono) return {};
  // Uses four beats a bar, and the detection cannot be cancelled.
  return DetectBarGrid(mono->samples, mono->rate);
}

}  // namespace rv3::beats
