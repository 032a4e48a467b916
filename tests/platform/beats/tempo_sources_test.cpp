// Tempo from taps and from a MIDI clock: the pulse fit under jitter, restarts
// after a pause, and the clock's transport.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/beats/beat_phase.h"
#include "platform/beats/clock_tempo.h"
#include "platform/beats/pulse_fit.h"
#include "platform/beats/tap_tempo.h"

namespace rv3::beats {
namespace {

// A JACK period of 64 frames at 48 kHz: a message is handed on at the end of
// the period it was sent in.
double LateByAPeriod(double ms) {
  constexpr double kPeriodMs = 64.0 / 48.0;
  return std::ceil(ms / kPeriodMs) * kPeriodMs;
}

// The distance of two times on a beat grid of `beatMs`, folded into half a beat.
double PhaseGapMs(double a, double b, double beatMs) {
  const double d = std::fmod(std::fabs(a - b), beatMs);
  return std::min(d, beatMs - d);
}

TEST(PulseFit, LineThroughJitteredPulses) {
  PulseFit fit(100);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-3.0, 3.0);
  for (int i = 0; i < 100; ++i) fit.Add(i, 1000.0 + 20.0 * i + jitter(random));
  EXPECT_NEAR(fit.PeriodMs(), 20.0, 0.02);
  EXPECT_NEAR(fit.TimeOf(100), 3000.0, 1.0);
  PulseFit two(2);
  two.Add(5, 100.0);
  two.Add(7, 140.0);
  two.Add(9, 200.0);  // the oldest falls out of the window
  EXPECT_DOUBLE_EQ(two.PeriodMs(), 30.0);
  EXPECT_DOUBLE_EQ(two.TimeOf(9), 200.0);
}

TEST(TapTempo, TwoTapsGiveATempoAndTheLastTapIsABeat) {
  TapTempo taps;
  taps.Tap(10000.0);
  EXPECT_FALSE(taps.Grid().found) << "one tap is no tempo";
  taps.Tap(10500.0);
  EXPECT_NEAR(taps.Grid().bpm, 120.0, 1e-9);
  EXPECT_NEAR(taps.Grid().firstBeatMs, 10500.0, 1e-9);
}

TEST(TapTempo, UnsteadyHandsAverageOut) {
  TapTempo taps;
  const double offsets[] = {0, 14, -9, 21, -17, 6, -12, 8};                // a hand's error, ms
  for (int i = 0; i < 8; ++i) taps.Tap(1000.0 + 468.75 * i + offsets[i]);  // 128 bpm
  EXPECT_NEAR(taps.Grid().bpm, 128.0, 1.5);
  EXPECT_NEAR(taps.Grid().firstBeatMs, 1000.0 + 468.75 * 7, 15.0);
}

TEST(TapTempo, APauseStartsANewCount) {
  TapTempo taps;
  for (int i = 0; i < 4; ++i) taps.Tap(500.0 * i);  // 120 bpm
  // More than two beats later, the performer taps 90 bpm.
  for (int i = 0; i < 3; ++i) taps.Tap(5000.0 + 2000.0 / 3 * i);
  EXPECT_EQ(taps.Taps(), 3);
  EXPECT_NEAR(taps.Grid().bpm, 90.0, 1e-6);
  TapTempo slow;
  slow.Tap(0.0);
  slow.Tap(2500.0);  // no tempo yet: more than two seconds is a new count
  EXPECT_FALSE(slow.Grid().found);
}

TEST(ClockTempo, OneHundredTwentyBpmWithinATenthAfterTwoBarsOnTheClocksBeat) {
  ClockTempo clock;
  const double pulseMs = 500.0 / kClockPulsesPerBeat;
  const double start = 123456.7;  // the sender's clock is not rv3's
  clock.Start();
  for (int i = 0; i < 8 * kClockPulsesPerBeat; ++i) clock.Pulse(LateByAPeriod(start + pulseMs * i));
  const BeatGrid grid = clock.Grid();
  ASSERT_TRUE(grid.found);
  EXPECT_NEAR(grid.bpm, 120.0, 0.1);
  EXPECT_LT(PhaseGapMs(grid.firstBeatMs, start, 500.0), 2.0) << "a beat on the sender's beats";
  EXPECT_EQ(clock.Beat(), 7) << "the eighth beat, counted from 0";
}

TEST(ClockTempo, FollowsAChangeOfTempoWithinTwoBars) {
  ClockTempo clock;
  double t = 0.0;
  for (int i = 0; i < 200; ++i) clock.Pulse(t += 500.0 / 24);
  for (int i = 0; i < 8 * 24; ++i) clock.Pulse(t += 60000.0 / 140 / 24);
  EXPECT_NEAR(clock.Grid().bpm, 140.0, 0.1);
}

TEST(ClockTempo, StartCountsFromTheNextPulseStopAndContinueAreTheTransport) {
  ClockTempo clock;
  double t = 0.0;
  for (int i = 0; i < 30; ++i) clock.Pulse(t += 20.0);
  EXPECT_TRUE(clock.Running()) << "a clock without Start runs";
  clock.Stop();
  EXPECT_FALSE(clock.Running());
  clock.Continue();
  EXPECT_TRUE(clock.Running());
  EXPECT_EQ(clock.Beat(), 1);
  clock.Start();
  EXPECT_EQ(clock.Beat(), 0);
  EXPECT_FALSE(clock.Grid().found) << "Start begins a new fit";
  const double first = t + 20.0;
  for (int i = 0; i < 24 * 2 + 5; ++i) clock.Pulse(t += 20.0);
  ASSERT_TRUE(clock.Grid().found);
  EXPECT_EQ(clock.Beat(), 2);
  EXPECT_NEAR(clock.Grid().firstBeatMs, first + 2 * 24 * 20.0, 1e-6) << "the latest beat, counted from Start";
  clock.Pulse(t + 5000.0);  // a long gap: the old pulses are let go
  EXPECT_FALSE(clock.Grid().found);
}

}  // namespace
}  // namespace rv3::beats
