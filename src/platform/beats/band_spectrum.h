// One analysis window's band measures with aubio's FFT: each band's amplitude
// (the root of its energy) and flux (how much its bins grew since the window
// before), and the loudness. The file's table and the live input both measure
// through it; what they do with the measures is theirs.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/beats/music_bands.h"

namespace rv3::beats {

// The onset rule both analyses follow: a band's onset is where its flux rises
// above kOnsetLocalFactor times the mean flux within kOnsetLocalMs of it and
// above kOnsetFloorShare of the band's largest flux, at least
// kOnsetShortestGapMs after its onset before.
inline constexpr double kOnsetLocalMs = 150.0;
inline constexpr float kOnsetLocalFactor = 2.0f;
inline constexpr float kOnsetFloorShare = 0.25f;
inline constexpr double kOnsetShortestGapMs = 50.0;

struct BandMeasures {
  std::array<float, kBandCount> Amplitude{}, Flux{};
  float Loudness = 0.0f;
};

class BandSpectrum {
 public:
  explicit BandSpectrum(int sampleRate);
  ~BandSpectrum();
  BandSpectrum(const BandSpectrum&) = delete;
  BandSpectrum& operator=(const BandSpectrum&) = delete;

  // Samples a window holds: about 23 ms, a power of two.
  unsigned WindowLength() const { return length_; }
  // Frames of the analysis lie a quarter window apart.
  unsigned Hop() const { return length_ / 4; }
  double HopMs() const;
  // False when aubio could not make its objects.
  bool Ready() const;

  // The measures of `window` (WindowLength() samples, oldest first); the flux
  // is against the window measured before.
  BandMeasures Measure(const float* window);

 private:
  struct Objects;
  int sampleRate_;
  unsigned length_;
  std::unique_ptr<Objects> objects_;
  std::vector<int> bandOfBin_;
  std::vector<float> previous_;
};

}  // namespace rv3::beats
