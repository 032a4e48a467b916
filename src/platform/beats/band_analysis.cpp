// Each window's band measures come from band_spectrum. An onset is where the
// flux rises to stand out from the flux around it and from the band's loudest
// hits; levels are smoothed, then scaled by the file's peak.
#include "platform/beats/band_analysis.h"

#include <algorithm>
#include <cmath>

#include "platform/beats/band_spectrum.h"

namespace rv3::beats {
namespace {

// The raw measures of every frame, before smoothing and peak picking.
struct RawBandMeasures {
  std::array<std::vector<float>, kBandCount> Amplitude, Flux;
  std::vector<float> Loudness;
};

bool Measure(const std::vector<float>& mono, BandSpectrum& spectrum, std::size_t frames,
             const std::atomic<bool>* cancel, RawBandMeasures& raw) {
  const unsigned length = spectrum.WindowLength(), hop = spectrum.Hop();
  for (auto& v : raw.Amplitude) v.assign(frames, 0.0f);
  for (auto& v : raw.Flux) v.assign(frames, 0.0f);
  raw.Loudness.assign(frames, 0.0f);
  std::vector<float> window(length);
  const long half = static_cast<long>(length / 2);
  for (std::size_t k = 0; k < frames; ++k) {
    if (cancel && cancel->load()) return false;
    const long start = static_cast<long>(k * hop) - half;
    for (unsigned i = 0; i < length; ++i) {
      const long at = start + static_cast<long>(i);
      window[i] = at >= 0 && at < static_cast<long>(mono.size()) ? mono[static_cast<std::size_t>(at)] : 0.0f;
    }
    const BandMeasures m = spectrum.Measure(window.data());
    for (int b = 0; b < kBandCount; ++b) {
      raw.Amplitude[b][k] = m.Amplitude[b];
      raw.Flux[b][k] = m.Flux[b];
    }
    raw.Loudness[k] = m.Loudness;
  }
  return true;
}

// The frames where `flux` rises above its threshold: the hit's attack, not
// the later peak where a note under it swells.
std::vector<bool> PickOnsets(const std::vector<float>& flux, double hopMs) {
  std::vector<bool> onset(flux.size(), false);
  const float largest = flux.empty() ? 0.0f : *std::max_element(flux.begin(), flux.end());
  const float floor = kOnsetFloorShare * largest;
  const auto reach = static_cast<std::size_t>(std::lround(kOnsetLocalMs / hopMs));
  const auto gap = static_cast<long>(std::lround(kOnsetShortestGapMs / hopMs));
  // Running sums, so that each frame's local mean costs two lookups.
  std::vector<double> sum(flux.size() + 1, 0.0);
  for (std::size_t k = 0; k < flux.size(); ++k) sum[k + 1] = sum[k] + flux[k];
  const auto above = [&](std::size_t k) {
    const std::size_t from = k > reach ? k - reach : 0, to = std::min(flux.size(), k + reach + 1);
    const double mean = (sum[to] - sum[from]) / static_cast<double>(to - from);
    return flux[k] > floor && flux[k] > kOnsetLocalFactor * mean;
  };
  long lastOnset = -gap - 1;
  bool wasAbove = false;
  for (std::size_t k = 0; k < flux.size(); ++k) {
    const bool isAbove = above(k);
    if (isAbove && !wasAbove && static_cast<long>(k) - lastOnset > gap) {
      onset[k] = true;
      lastOnset = static_cast<long>(k);
    }
    wasAbove = isAbove;
  }
  return onset;
}

// Smoothed with the bands' attack and release, then scaled so that the
// loudest moment is 1.
std::vector<float> NormalisedLevels(const std::vector<float>& amplitude, double hopMs) {
  std::vector<float> level = Smoothed(amplitude, hopMs, kBandAttackMs, kBandReleaseMs);
  const float peak = level.empty() ? 0.0f : *std::max_element(level.begin(), level.end());
  for (float& v : level) v = peak > 0.0f ? v / peak : 0.0f;
  return level;
}

}  // namespace

MusicBands AnalyseMusicBands(const std::vector<float>& mono, int sampleRate,
                             const std::atomic<bool>* cancel) {
  MusicBands bands;
  if (mono.empty() || sampleRate <= 0) return bands;
  BandSpectrum spectrum(sampleRate);
  if (!spectrum.Ready()) return bands;
  const std::size_t frames = (mono.size() + spectrum.Hop() - 1) / spectrum.Hop();
  RawBandMeasures raw;
  if (!Measure(mono, spectrum, frames, cancel, raw)) return bands;
  bands.HopMs = spectrum.HopMs();
  bands.Frames.resize(frames);
  for (int b = 0; b < kBandCount; ++b) {
    const std::vector<float> level = NormalisedLevels(raw.Amplitude[b], bands.HopMs);
    const std::vector<bool> onset = PickOnsets(raw.Flux[b], bands.HopMs);
    for (std::size_t k = 0; k < frames; ++k) {
      bands.Frames[k].Level[b] = level[k];
      bands.Frames[k].Onset[b] = onset[k];
    }
  }
  const std::vector<float> loudness = NormalisedLevels(raw.Loudness, bands.HopMs);
  for (std::size_t k = 0; k < frames; ++k) bands.Frames[k].Loudness = loudness[k];
  return bands;
}

}  // namespace rv3::beats
