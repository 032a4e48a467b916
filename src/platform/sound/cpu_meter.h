// How busy the sound layer is: the share of real time spent decoding and
// queueing, measured over windows of about one second. Times are passed in,
// so the arithmetic needs no clock of its own.
#pragma once

namespace rv3::sound {

class CpuMeter {
 public:
  // The first window starts at `now` (seconds on any steady clock).
  void Reset(double now);
  // One stretch of work from `begin` to `end`; closes the window when it is full.
  void AddBusy(double begin, double end);
  // Closes the window when it is full; returns the percentage of the last
  // closed window (0 before the first one closes).
  float Percent(double now);

  static constexpr double kWindowSeconds = 1.0;

 private:
  void Roll(double now);
  double windowStart_ = 0;
  double busy_ = 0;
  float percent_ = 0;
};

}  // namespace rv3::sound
