// Each window's spectrum gives a band's amplitude (the root of its energy)
// and its flux (how much its bins grew since the window before). An onset is
// where the flux rises to stand out from the flux around it and from the
// band's loudest hits; levels are smoothed, then scaled by the file's peak.
#include "platform/beats/band_analysis.h"

#include <algorithm>
#include <cmath>

#include "platform/beats/aubio_objects.h"

namespace rv3::beats {
namespace {

// Long enough for a few cycles of a bass note, short against a beat.
constexpr double kBandWindowSeconds = 0.023;
// A band's onset is where its flux rises above kLocalFactor times the mean
// flux within kLocalMs around it and above kFloorShare of the band's largest
// flux, at least kShortestGapMs after its onset before.
constexpr double kLocalMs = 150.0;
constexpr float kLocalFactor = 2.0f;
constexpr float kFloorShare = 0.25f;
constexpr double kShortestGapMs = 50.0;

uint_t BandWindowLength(int sampleRate) {
  uint_t n = 256;
  while (n < kBandWindowSeconds * sampleRate) n *= 2;
  return n;
}

// The raw measures of every frame, before smoothing and peak picking.
struct RawBandMeasures {
  std::array<std::vector<float>, kBandCount> Amplitude, Flux;
  std::vector<float> Loudness;
};

bool Measure(const std::vector<float>& mono, int sampleRate, uint_t length, uint_t hop, std::size_t frames,
             const std::atomic<bool>* cancel, RawBandMeasures& raw) {
  FftPtr fft(new_aubio_fft(length));
  VectorPtr window(new_aubio_window(const_cast<char_t*>("hanningz"), length));
  VectorPtr frame(new_fvec(length));
  SpectrumPtr spectrum(new_cvec(length));
  if (!fft || !window || !frame || !spectrum) return false;
  const double binHz = static_cast<double>(sampleRate) / length;
  // Bin b belongs to the band whose limits hold its frequency.
  std::vector<int> bandOfBin(length / 2 + 1, -1);
  for (uint_t bin = 0; bin < bandOfBin.size(); ++bin)
    for (int b = 0; b < kBandCount; ++b)
      if (bin * binHz >= kBandEdgesHz[b] && bin * binHz < kBandEdgesHz[b + 1]) bandOfBin[bin] = b;
  std::vector<float> previous(bandOfBin.size(), 0.0f);
  for (auto& v : raw.Amplitude) v.assign(frames, 0.0f);
  for (auto& v : raw.Flux) v.assign(frames, 0.0f);
  raw.Loudness.assign(frames, 0.0f);
  const long half = static_cast<long>(length / 2);
  for (std::size_t k = 0; k < frames; ++k) {
    if (cancel && cancel->load()) return false;
    const long start = static_cast<long>(k * hop) - half;
    for (uint_t i = 0; i < length; ++i) {
      const long at = start + static_cast<long>(i);
      frame->data[i] =
          at >= 0 && at < static_cast<long>(mono.size()) ? mono[static_cast<std::size_t>(at)] : 0.0f;
    }
    fvec_weight(frame.get(), window.get());
    aubio_fft_do(fft.get(), frame.get(), spectrum.get());
    std::array<double, kBandCount> energy{}, flux{};
    for (uint_t bin = 0; bin < bandOfBin.size(); ++bin) {
      const int b = bandOfBin[bin];
      const float norm = spectrum->norm[bin];
      if (b >= 0) {
        energy[b] += static_cast<double>(norm) * norm;
        flux[b] += std::max(0.0f, norm - previous[bin]);
      }
      previous[bin] = norm;
    }
    double all = 0.0;
    for (int b = 0; b < kBandCount; ++b) {
      raw.Amplitude[b][k] = static_cast<float>(std::sqrt(energy[b]));
      raw.Flux[b][k] = static_cast<float>(flux[b]);
      all += energy[b];
    }
    raw.Loudness[k] = static_cast<float>(std::sqrt(all));
  }
  return true;
}

// The frames where `flux` rises above its threshold: the hit's attack, not
// the later peak where a note under it swells.
std::vector<bool> PickOnsets(const std::vector<float>& flux, double hopMs) {
  std::vector<bool> onset(flux.size(), false);
  const float largest = flux.empty() ? 0.0f : *std::max_element(flux.begin(), flux.end());
  const float floor = kFloorShare * largest;
  const auto reach = static_cast<std::size_t>(std::lround(kLocalMs / hopMs));
  const auto gap = static_cast<long>(std::lround(kShortestGapMs / hopMs));
  // Running sums, so that each frame's local mean costs two lookups.
  std::vector<double> sum(flux.size() + 1, 0.0);
  for (std::size_t k = 0; k < flux.size(); ++k) sum[k + 1] = sum[k] + flux[k];
  const auto above = [&](std::size_t k) {
    const std::size_t from = k > reach ? k - reach : 0, to = std::min(flux.size(), k + reach + 1);
    const double mean = (sum[to] - sum[from]) / static_cast<double>(to - from);
    return flux[k] > floor && flux[k] > kLocalFactor * mean;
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
  const uint_t length = BandWindowLength(sampleRate), hop = length / 4;
  const std::size_t frames = (mono.size() + hop - 1) / hop;
  RawBandMeasures raw;
  if (!Measure(mono, sampleRate, length, hop, frames, cancel, raw)) return bands;
  bands.HopMs = 1000.0 * hop / sampleRate;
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
