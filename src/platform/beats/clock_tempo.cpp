// A long gap in the pulses (the sender stopped without Stop, or paused) or a
// Start begins a new fit, so that the old pulses do not bend the line.
#include "platform/beats/clock_tempo.h"

namespace rv3::beats {
namespace {
// Pulses of 5 bpm: the slowest tempo a grid may have (20 bpm) pulses every 125 ms.
constexpr double kLongestGapMs = 500.0;
}  // namespace

void ClockTempo::Pulse(double ms) {
  if (fit_.Size() > 0 && (ms - lastMs_ > kLongestGapMs || ms < lastMs_)) fit_.Clear();
  fit_.Add(count_++, ms);
  lastMs_ = ms;
}

void ClockTempo::Start() {
  count_ = 0;
  fit_.Clear();
  running_ = true;
}

void ClockTempo::Continue() { running_ = true; }
void ClockTempo::Stop() { running_ = false; }

BeatGrid ClockTempo::Grid() const {
  if (fit_.Size() < size_t(kClockPulsesPerBeat)) return {};
  const double bpm = BpmOfBeatMs(fit_.PeriodMs() * kClockPulsesPerBeat);
  if (!TempoAllowed(bpm)) return {};
  const long long beatPulse = (count_ - 1) / kClockPulsesPerBeat * kClockPulsesPerBeat;
  return {bpm, fit_.TimeOf(beatPulse), true};
}

}  // namespace rv3::beats
