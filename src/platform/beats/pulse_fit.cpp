// Sums taken about the first kept pulse, so that large clock times keep
// their precision.
#include "platform/beats/pulse_fit.h"

namespace rv3::beats {

// Trims from the front after each push, so at most window_ pulses stay; with a window of 8 the
// ninth Add drops the oldest.
void PulseFit::Add(long long count, double ms) {
  pulses_.push_back({count, ms});
  while (pulses_.size() > window_) pulses_.pop_front();
}

// Least-squares slope of ms against count, both taken relative to the front pulse. Pulses (0, 0),
// (1, 500), (2, 1000) give sx 3, sy 1500, sxx 5, sxy 2500, d 6 and a period of 500. If every count
// is equal, d is 0 and the result is 0.
double PulseFit::PeriodMs() const {
  if (pulses_.size() < 2) return 0.0;
  const Pulse& o = pulses_.front();
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Pulse& p : pulses_) {
    const double x = double(p.count - o.count), y = p.ms - o.ms;
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  const double d = n * sxx - sx * sx;
  return d > 0 ? (n * sxy - sx * sy) / d : 0.0;
}

// The intercept is the mean relative time minus period times the mean relative count. For the
// pulses above it is 0, so count 3 maps to 1500. A single pulse gives its own time for any count.
double PulseFit::TimeOf(long long count) const {
  if (pulses_.size() < 2) return pulses_.empty() ? 0.0 : pulses_.back().ms;
  const Pulse& o = pulses_.front();
  double sx = 0, sy = 0;
  for (const Pulse& p : pulses_) sx += double(p.count - o.count), sy += p.ms - o.ms;
  const double n = double(pulses_.size()), period = PeriodMs();
  const double intercept = (sy - period * sx) / n;
  return o.ms + intercept + period * double(count - o.count);
}

}  // namespace rv3::beats
