// The bands of a live input, fed block by block as the capture hands its
// samples over: the same window measures and onset rule as the music file's
// table, but looking only backwards. A band's 1 is its loudest moment over
// the last kLivePeakSeconds; the capture is the sound layer's business.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/beats/band_spectrum.h"
#include "platform/beats/music_bands.h"

namespace rv3::beats {

// How far back a live band's 1 and its largest flux reach.
inline constexpr double kLivePeakSeconds = 4.0;

// The largest value of the last `span` values pushed.
class SlidingPeak {
 public:
  explicit SlidingPeak(std::size_t span) : span_(span) {}
  float Push(float value);

 private:
  std::size_t span_;
  std::uint64_t count_ = 0;
  std::deque<std::pair<std::uint64_t, float>> falling_;  // candidates, values falling
};

// One analysis frame of the live input: its values and the count of samples
// fed when its window was complete (its newest sample's position).
struct LiveBandsFrame {
  BandsFrame Values;
  std::uint64_t EndSample = 0;
};

class LiveBandAnalysis {
 public:
  explicit LiveBandAnalysis(int sampleRate);

  double HopMs() const { return spectrum_.HopMs(); }
  unsigned WindowLength() const { return spectrum_.WindowLength(); }
  bool Ready() const { return spectrum_.Ready(); }

  // Appends to `out` a frame for each hop that `samples` completes.
  void Feed(const float* samples, std::size_t count, std::vector<LiveBandsFrame>& out);

 private:
  struct BandState {
    LevelFollower Level;
    SlidingPeak LevelPeak, FluxPeak;
    std::deque<float> RecentFlux;  // the flux of the frames within kOnsetLocalMs
    double RecentFluxSum = 0.0;
    long LastOnset;
    bool WasAbove = false;
  };
  BandsFrame Analyse(const BandMeasures& m);
  float NormalisedLevel(BandState& band, float amplitude);
  bool Onset(BandState& band, float flux);

  BandSpectrum spectrum_;
  std::vector<float> window_;  // the newest WindowLength() samples, oldest first
  std::uint64_t fed_ = 0;
  unsigned sinceHop_ = 0;
  long frame_ = 0;
  std::size_t localFrames_;
  long gapFrames_;
  float quietFloor_;
  std::vector<BandState> bands_;  // kBandCount bands, then the loudness
};

}  // namespace rv3::beats
