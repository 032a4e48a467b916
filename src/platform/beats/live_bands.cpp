// Each hop measures the newest window; levels are smoothed as the file's are,
// then divided by their sliding peak, which a floor keeps from lifting a quiet
// input's noise to full level. An onset's local mean runs over the frames
// before it and itself.
#include "platform/beats/live_bands.h"

#include <algorithm>
#include <cmath>

namespace rv3::beats {
namespace {

// Levels and fluxes below this share of a full-scale sine's amplitude in the
// window count as silence.
constexpr float kQuietShare = 1e-3f;

}  // namespace

float SlidingPeak::Push(float value) {
  while (!falling_.empty() && falling_.back().second <= value) falling_.pop_back();
  falling_.emplace_back(count_, value);
  ++count_;
  while (falling_.front().first + span_ < count_) falling_.pop_front();
  return falling_.front().second;
}

LiveBandAnalysis::LiveBandAnalysis(int sampleRate)
    : spectrum_(sampleRate),
      window_(spectrum_.WindowLength(), 0.0f),
      localFrames_(static_cast<std::size_t>(std::lround(kOnsetLocalMs / spectrum_.HopMs())) + 1),
      gapFrames_(std::lround(kOnsetShortestGapMs / spectrum_.HopMs())),
      // A Hann-weighted sine of amplitude 1 measures a quarter of the window.
      quietFloor_(kQuietShare * static_cast<float>(spectrum_.WindowLength()) / 4.0f) {
  const auto peakFrames = static_cast<std::size_t>(std::lround(1000.0 * kLivePeakSeconds / HopMs()));
  for (int b = 0; b <= kBandCount; ++b)
    bands_.push_back(BandState{LevelFollower(HopMs(), kBandAttackMs, kBandReleaseMs),
                               SlidingPeak(peakFrames),
                               SlidingPeak(peakFrames),
                               {},
                               0.0,
                               -gapFrames_ - 1,
                               false});
}

void LiveBandAnalysis::Feed(const float* samples, std::size_t count, std::vector<LiveBandsFrame>& out) {
  const unsigned hop = spectrum_.Hop();
  while (count > 0) {
    const auto take = static_cast<std::size_t>(std::min<std::size_t>(count, hop - sinceHop_));
    // The window slides by `take` samples; it is a few kB, so moving it is cheap.
    std::move(window_.begin() + static_cast<long>(take), window_.end(), window_.begin());
    std::copy(samples, samples + take, window_.end() - static_cast<long>(take));
    samples += take;
    count -= take;
    fed_ += take;
    sinceHop_ += static_cast<unsigned>(take);
    if (sinceHop_ == hop) {
      sinceHop_ = 0;
      out.push_back({Analyse(spectrum_.Measure(window_.data())), fed_});
      ++frame_;
    }
  }
}

BandsFrame LiveBandAnalysis::Analyse(const BandMeasures& m) {
  BandsFrame f;
  for (int b = 0; b < kBandCount; ++b) {
    f.Level[b] = NormalisedLevel(bands_[b], m.Amplitude[b]);
    f.Onset[b] = Onset(bands_[b], m.Flux[b]);
  }
  f.Loudness = NormalisedLevel(bands_[kBandCount], m.Loudness);
  return f;
}

float LiveBandAnalysis::NormalisedLevel(BandState& band, float amplitude) {
  const float level = band.Level.Follow(amplitude);
  const float peak = std::max(band.LevelPeak.Push(level), quietFloor_);
  return std::min(level / peak, 1.0f);
}

bool LiveBandAnalysis::Onset(BandState& band, float flux) {
  band.RecentFlux.push_back(flux);
  band.RecentFluxSum += flux;
  if (band.RecentFlux.size() > localFrames_) {
    band.RecentFluxSum -= band.RecentFlux.front();
    band.RecentFlux.pop_front();
  }
  const double mean = band.RecentFluxSum / static_cast<double>(band.RecentFlux.size());
  const float largest = band.FluxPeak.Push(flux);
  const bool isAbove =
      flux > quietFloor_ && flux > kOnsetFloorShare * largest && flux > kOnsetLocalFactor * mean;
  const bool onset = isAbove && !band.WasAbove && frame_ - band.LastOnset > gapFrames_;
  if (onset) band.LastOnset = frame_;
  band.WasAbove = isAbove;
  return onset;
}

}  // namespace rv3::beats
