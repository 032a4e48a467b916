// The tempo and beat of a MIDI clock: 24 pulses a quarter note, Start (the
// next pulse is the song's first beat), Continue and Stop for the transport.
// Pure, on the pulses' arrival times; reading MIDI is platform/midi's.
#pragma once

#include "platform/beats/beat_grid.h"
#include "platform/beats/pulse_fit.h"

namespace rv3::beats {

inline constexpr int kClockPulsesPerBeat = 24;

class ClockTempo {
 public:
  void Pulse(double ms);
  void Start();     // the next pulse starts the song's first beat
  void Continue();  // pulses go on counting where they stopped
  void Stop();

  bool Running() const { return running_; }
  // The clock's grid once a beat of pulses has come; firstBeatMs is the fitted
  // time of the latest beat, not reduced to one beat.
  BeatGrid Grid() const;
  // The beat of the latest pulse, counted from 0 at Start (or at the first pulse).
  long long Beat() const { return count_ > 0 ? (count_ - 1) / kClockPulsesPerBeat : 0; }

 private:
  // Two bars of pulses: enough to average a JACK period's jitter away, short
  // enough to follow a change of tempo within a bar or two.
  PulseFit fit_{8 * kClockPulsesPerBeat};
  long long count_ = 0;  // pulses since Start; the next pulse gets this number
  bool running_ = true;  // a clock without Start is taken as running
  double lastMs_ = 0.0;
};

}  // namespace rv3::beats
