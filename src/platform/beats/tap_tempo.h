// Tap tempo: the tempo and beat of a performer's taps (a key, a note, an OSC
// message). Each tap is a beat; a pause longer than two beats (or than two
// seconds before a tempo is known) starts a new count. Pure; where the taps
// come from and where the tempo goes are left to the callers.
#pragma once

#include "platform/beats/beat_grid.h"
#include "platform/beats/pulse_fit.h"

namespace rv3::beats {

class TapTempo {
 public:
  // A tap at `ms` on the caller's clock.
  void Tap(double ms);
  // The taps' grid (found after two taps), its beats on the caller's clock;
  // firstBeatMs is the fitted time of the last tap, not reduced to one beat.
  BeatGrid Grid() const;
  int Taps() const { return int(fit_.Size()); }

 private:
  PulseFit fit_{8};  // the last eight taps: steady, yet quick to follow a change
  long long count_ = 0;
  double lastMs_ = 0.0;
};

}  // namespace rv3::beats
