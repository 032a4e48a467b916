// The window is weighted with a Hann window before the FFT; bins outside the
// bands' limits count for no band and not for the loudness.
#include "platform/beats/band_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/beats/aubio_objects.h"

namespace rv3::beats {
namespace {

// Long enough for a few cycles of a bass note, short against a beat.
constexpr double kBandWindowSeconds = 0.023;

unsigned BandWindowLength(int sampleRate) {
  unsigned n = 256;
  while (n < kBandWindowSeconds * sampleRate) n *= 2;
  return n;
}

}  // namespace

struct BandSpectrum::Objects {
  FftPtr fft;
  VectorPtr window, frame;
  SpectrumPtr spectrum;
};

BandSpectrum::BandSpectrum(int sampleRate)
    : sampleRate_(sampleRate), length_(BandWindowLength(std::max(sampleRate, 1))), objects_(new Objects) {
  objects_->fft.reset(new_aubio_fft(length_));
  objects_->window.reset(new_aubio_window(const_cast<char_t*>("hanningz"), length_));
  objects_->frame.reset(new_fvec(length_));
  objects_->spectrum.reset(new_cvec(length_));
  const double binHz = static_cast<double>(sampleRate_) / length_;
  // Bin b belongs to the band whose limits hold its frequency.
  bandOfBin_.assign(length_ / 2 + 1, -1);
  for (unsigned bin = 0; bin < bandOfBin_.size(); ++bin)
    for (int b = 0; b < kBandCount; ++b)
      if (bin * binHz >= kBandEdgesHz[b] && bin * binHz < kBandEdgesHz[b + 1]) bandOfBin_[bin] = b;
  previous_.assign(bandOfBin_.size(), 0.0f);
}

BandSpectrum::~BandSpectrum() = default;

double BandSpectrum::HopMs() const { return 1000.0 * Hop() / sampleRate_; }

bool BandSpectrum::Ready() const {
  return objects_->fft && objects_->window && objects_->frame && objects_->spectrum;
}

BandMeasures BandSpectrum::Measure(const float* window) {
  Objects& o = *objects_;
  std::memcpy(o.frame->data, window, length_ * sizeof(float));
  fvec_weight(o.frame.get(), o.window.get());
  aubio_fft_do(o.fft.get(), o.frame.get(), o.spectrum.get());
  std::array<double, kBandCount> energy{}, flux{};
  for (unsigned bin = 0; bin < bandOfBin_.size(); ++bin) {
    const int b = bandOfBin_[bin];
    const float norm = o.spectrum->norm[bin];
    if (b >= 0) {
      energy[b] += static_cast<double>(norm) * norm;
      flux[b] += std::max(0.0f, norm - previous_[bin]);
    }
    previous_[bin] = norm;
  }
  BandMeasures m;
  double all = 0.0;
  for (int b = 0; b < kBandCount; ++b) {
    m.Amplitude[b] = static_cast<float>(std::sqrt(energy[b]));
    m.Flux[b] = static_cast<float>(flux[b]);
    all += energy[b];
  }
  m.Loudness = static_cast<float>(std::sqrt(all));
  return m;
}

}  // namespace rv3::beats
