// A steady pulse fitted to the times it was heard at: the least-squares line
// through (count, time), so that the jitter of single pulses (a tap, a MIDI
// clock's tick delivered a JACK period late) averages out. Pure; what the
// pulses mean (taps, clock ticks) is left to tap_tempo and clock_tempo.
#pragma once

#include <cstddef>
#include <deque>

namespace rv3::beats {

class PulseFit {
 public:
  // Keeps the last `window` pulses.
  explicit PulseFit(size_t window) : window_(window) {}

  // Pulse number `count` (counted by the caller, gaps allowed) heard at `ms`.
  void Add(long long count, double ms);
  void Clear() { pulses_.clear(); }
  size_t Size() const { return pulses_.size(); }

  // The fitted time between pulses, and the fitted time of pulse `count`;
  // 0 with fewer than two pulses.
  double PeriodMs() const;
  double TimeOf(long long count) const;

 private:
  struct Pulse {
    long long count;
    double ms;
  };
  size_t window_;
  std::deque<Pulse> pulses_;
};

}  // namespace rv3::beats
