// The low end's energy from aubio's FFT over a window of about 90 ms just
// before and just after each beat; a bar's first beat is where the bass line
// and the kick's loudest hit most often begin, so its rise stands out once
// the beats are folded over a bar, whatever plays on every beat alike.
#include "platform/beats/bar_start.h"

#include <algorithm>
#include <cmath>

#include "platform/beats/aubio_objects.h"

namespace rv3::beats {
namespace {

// The low end: the bass line's and the kick's fundamentals.
constexpr double kLowestHz = 20.0, kHighestHz = 150.0;
// The shortest window measured: long enough for a few cycles of the lowest
// notes, short against a beat even at the fastest tempo the detection finds.
constexpr double kWindowSeconds = 0.08;

uint_t WindowLength(int sampleRate) {
  uint_t n = 256;
  while (n < kWindowSeconds * sampleRate) n *= 2;
  return n;
}

// The low end's energy of the window of samples starting at `start`.
class LowEnd {
 public:
  LowEnd(uint_t length, int sampleRate)
      : length_(length),
        fft_(new_aubio_fft(length)),
        window_(new_aubio_window(const_cast<char_t*>("hanningz"), length)),
        frame_(new_fvec(length)),
        spectrum_(new_cvec(length)) {
    const double binHz = static_cast<double>(sampleRate) / length;
    from_ = static_cast<uint_t>(std::ceil(kLowestHz / binHz));
    to_ = std::min<uint_t>(length / 2, static_cast<uint_t>(std::floor(kHighestHz / binHz)));
  }
  bool Ready() const { return fft_ && window_ && frame_ && spectrum_; }

  double Energy(const std::vector<float>& mono, size_t start) {
    std::copy_n(mono.begin() + static_cast<ptrdiff_t>(start), length_, frame_->data);
    fvec_weight(frame_.get(), window_.get());
    aubio_fft_do(fft_.get(), frame_.get(), spectrum_.get());
    double sum = 0.0;
    for (uint_t bin = from_; bin <= to_; ++bin)
      sum += static_cast<double>(spectrum_->norm[bin]) * spectrum_->norm[bin];
    return sum;
  }

 private:
  uint_t length_, from_ = 0, to_ = 0;
  FftPtr fft_;
  VectorPtr window_, frame_;
  SpectrumPtr spectrum_;
};

}  // namespace

std::vector<double> LowEndRiseAtBeats(const std::vector<float>& mono, int sampleRate, const BeatGrid& grid,
                                      const std::atomic<bool>* cancel) {
  std::vector<double> rises;
  const double beatMs = grid.BeatMs();
  if (!grid.found || sampleRate <= 0 || !(beatMs > 0.0) || !std::isfinite(beatMs)) return rises;
  const uint_t length = WindowLength(sampleRate);
  LowEnd lowEnd(length, sampleRate);
  if (!lowEnd.Ready()) return rises;
  for (size_t k = 0;; ++k) {
    if (cancel && cancel->load()) return {};
    const double at = (grid.firstBeatMs + static_cast<double>(k) * beatMs) / 1000.0 * sampleRate;
    const auto beat = static_cast<size_t>(std::llround(at));
    if (beat + length > mono.size()) break;
    if (beat < length) {
      rises.push_back(0.0);  // no window before it: counts for no beat of the bar
      continue;
    }
    rises.push_back(std::max(0.0, lowEnd.Energy(mono, beat) - lowEnd.Energy(mono, beat - length)));
  }
  return rises;
}

int FindBarStartBeat(const std::vector<float>& mono, int sampleRate, const BeatGrid& grid, int beatsPerBar,
                     const std::atomic<bool>* cancel) {
  if (beatsPerBar <= 1) return 0;
  const std::vector<double> rises = LowEndRiseAtBeats(mono, sampleRate, grid, cancel);
  std::vector<double> folded(static_cast<size_t>(beatsPerBar), 0.0);
  for (size_t k = 0; k < rises.size(); ++k) folded[k % folded.size()] += rises[k];
  const auto strongest = std::max_element(folded.begin(), folded.end());
  if (!(*strongest > 0.0)) return 0;
  return static_cast<int>(strongest - folded.begin());
}

}  // namespace rv3::beats
