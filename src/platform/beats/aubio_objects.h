// aubio's objects owned by std::unique_ptr, so that each is deleted with its
// own del_ function on every way out of the call that made it.
#pragma once

#include <aubio/aubio.h>

#include <memory>

namespace rv3::beats {

struct AubioDeleter {
  void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
  void operator()(aubio_fft_t* f) const { del_aubio_fft(f); }
  void operator()(fvec_t* v) const { del_fvec(v); }
  void operator()(cvec_t* c) const { del_cvec(c); }
};

using OnsetPtr = std::unique_ptr<aubio_onset_t, AubioDeleter>;
using FftPtr = std::unique_ptr<aubio_fft_t, AubioDeleter>;
using VectorPtr = std::unique_ptr<fvec_t, AubioDeleter>;
using SpectrumPtr = std::unique_ptr<cvec_t, AubioDeleter>;

}  // namespace rv3::beats
