// Counting taps and starting over after a pause.
#include "platform/beats/tap_tempo.h"

namespace rv3::beats {
namespace {
// The longest gap allowed while no period is fitted yet, which is the case with fewer than two
// taps.
constexpr double kFirstPauseMs = 2000.0;
}

void TapTempo::Tap(double ms) {
  const double period = fit_.PeriodMs();
  const double longest = period > 0 ? 2.0 * period : kFirstPauseMs;
  // At a 500 ms period, a gap over 1000 ms drops the taps and the count restarts at 0. A tap no
  // later than the last one also drops them.
  if (fit_.Size() > 0 && (ms - lastMs_ > longest || ms <= lastMs_)) fit_.Clear();
  if (fit_.Size() == 0) count_ = 0;
  fit_.Add(count_++, ms);
  lastMs_ = ms;
}

BeatGrid TapTempo::Grid() const {
  const double period = fit_.PeriodMs();
  if (fit_.Size() < 2 || !TempoAllowed(BpmOfBeatMs(period))) return {};
  // count_ - 1 is the last tap's count.
  return {BpmOfBeatMs(period), fit_.TimeOf(count_ - 1), true};
}

}  // namespace rv3::beats
