// Music for the reaction tests: a 60 Hz pulse of 100 ms every half second
// from 0, so that the bass is at its loudest 50 ms after each half second and
// has died away 450 ms after it.
#pragma once

#include <cmath>
#include <vector>

namespace rv3::testing {

inline constexpr int kBassPulseRate = 44100;
inline constexpr double kBassPulseEveryMs = 500.0;

// `pulses` pulses, then a second of silence; mono.
inline std::vector<float> BassPulses(int pulses = 8) {
  std::vector<float> out(
      static_cast<size_t>((pulses * kBassPulseEveryMs + 1000.0) / 1000.0 * kBassPulseRate));
  for (size_t i = 0; i < out.size(); ++i) {
    const double ms = 1000.0 * static_cast<double>(i) / kBassPulseRate;
    if (ms < pulses * kBassPulseEveryMs && std::fmod(ms, kBassPulseEveryMs) < 100.0)
      out[i] = static_cast<float>(0.8 * std::sin(2.0 * M_PI * 60.0 * ms / 1000.0));
  }
  return out;
}

}  // namespace rv3::testing
