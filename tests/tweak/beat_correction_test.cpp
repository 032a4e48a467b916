// The author's corrections of the beat grid: taps, typed tempo, nudges and
// the beat that starts a bar, as pure functions of the grid.
#include "tweak/beat_correction.h"

#include <gtest/gtest.h>

#include <string>

namespace rv3 {
namespace {

// Taps every `beatMs` from `firstMs`, each off by the next value of `jitter`
// in turn.
std::vector<double> Taps(int count, double firstMs, double beatMs, std::vector<double> jitter = {0.0}) {
  std::vector<double> taps;
  for (int i = 0; i < count; ++i) taps.push_back(firstMs + i * beatMs + jitter[i % jitter.size()]);
  return taps;
}

TimelineBeats Detected(double bpm, double firstBeatMs) {
  TimelineBeats beats;
  beats.Grid = {bpm, firstBeatMs, true};
  return beats;
}

TEST(TapTempo, EvenTapsGiveTheirTempoAndPhase) {
  // Tapped on the beats of 120 bpm from 10 250 ms into the show.
  const auto grid = GridFromTaps(Taps(4, 10250.0, 500.0));
  ASSERT_TRUE(grid);
  EXPECT_NEAR(grid->bpm, 120.0, 1e-9);
  EXPECT_NEAR(grid->BeatMs(), 500.0, 1e-9);
  EXPECT_NEAR(grid->firstBeatMs, 250.0, 1e-6);
  EXPECT_TRUE(grid->found);
}

TEST(TapTempo, EarlyAndLateTapsEvenOut) {
  // 128 bpm, every tap up to 20 ms early or late: the tempo from the first and
  // last tap alone would be 128.37 bpm.
  const auto grid = GridFromTaps(Taps(16, 1000.0, 468.75, {0.0, 20.0, -15.0, 10.0, -20.0, 5.0, 0.0, -20.0}));
  ASSERT_TRUE(grid);
  EXPECT_NEAR(grid->bpm, 128.0, 0.2);
  EXPECT_NEAR(NearestGridBeatMs(*grid, 1000.0 + 10 * 468.75), 1000.0 + 10 * 468.75, 8.0);
}

TEST(TapTempo, OnlyTheLastSeriesCounts) {
  std::vector<double> taps = Taps(6, 0.0, 60000.0 / 90.0);  // 90 bpm, then a pause
  const std::vector<double> later = Taps(4, 9000.0, 60000.0 / 140.0);
  taps.insert(taps.end(), later.begin(), later.end());
  auto grid = GridFromTaps(taps);
  ASSERT_TRUE(grid);
  EXPECT_NEAR(grid->bpm, 140.0, 1e-6);
  // A jump back in the show begins a new series too.
  taps.push_back(2000.0);
  taps.push_back(2500.0);
  EXPECT_FALSE(GridFromTaps(taps)) << "two taps of the new series are not enough";
}

TEST(TapTempo, TooFewTooSlowOrStillTapsGiveNothing) {
  EXPECT_FALSE(GridFromTaps({}));
  EXPECT_FALSE(GridFromTaps(Taps(2, 0.0, 500.0)));
  EXPECT_FALSE(GridFromTaps(Taps(5, 0.0, 2500.0))) << "every gap begins a new series";
  EXPECT_FALSE(GridFromTaps(Taps(5, 700.0, 0.0))) << "a paused show: every tap at the same time";
  EXPECT_FALSE(GridFromTaps(Taps(5, 0.0, 100.0))) << "600 bpm";
}

TEST(TempoCorrection, ATypedTempoKeepsTheFirstBeat) {
  const TimelineBeats typed = WithTempo(Detected(64.0, 700.0), 128.0);
  EXPECT_TRUE(typed.Corrected);
  EXPECT_DOUBLE_EQ(typed.Grid.bpm, 128.0);
  EXPECT_DOUBLE_EQ(typed.Grid.BeatMs(), 468.75);
  EXPECT_DOUBLE_EQ(typed.Grid.firstBeatMs, 700.0 - 468.75) << "brought inside the first beat";
  EXPECT_EQ(WithTempo(Detected(64.0, 700.0), 1000.0).Grid.bpm, 64.0) << "out of range";
  EXPECT_FALSE(WithTempo(Detected(64.0, 700.0), 1000.0).Corrected);
  const TimelineBeats fromNothing = WithTempo(TimelineBeats{}, 90.0);
  EXPECT_TRUE(fromNothing.Grid.found);
  EXPECT_EQ(fromNothing.Grid.firstBeatMs, 0.0);
}

TEST(TempoCorrection, NudgesMoveTheGridAndStayInsideTheFirstBeat) {
  struct Case {
    double first, nudge, expected;
  };
  for (const Case& c : {Case{100.0, 10.0, 110.0}, Case{5.0, -10.0, 463.75}, Case{465.0, 10.0, 6.25},
                        Case{0.0, -468.75, 0.0}}) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.nudge));
    const TimelineBeats nudged = Nudged(Detected(128.0, c.first), c.nudge);
    EXPECT_NEAR(nudged.Grid.firstBeatMs, c.expected, 1e-9);
    EXPECT_DOUBLE_EQ(nudged.Grid.bpm, 128.0);
    EXPECT_TRUE(nudged.Corrected);
  }
  EXPECT_FALSE(Nudged(TimelineBeats{}, 10.0).Corrected) << "no grid to nudge";
}

TEST(TempoCorrection, TheBarStartIsABeatOfTheBar) {
  EXPECT_EQ(WithBarStart(Detected(128.0, 0.0), 2).BarStartBeat, 2);
  EXPECT_EQ(WithBarStart(Detected(128.0, 0.0), 5).BarStartBeat, 1);
  EXPECT_EQ(WithBarStart(Detected(128.0, 0.0), -1).BarStartBeat, 3);
  EXPECT_TRUE(WithBarStart(Detected(128.0, 0.0), 1).Corrected);
}

}  // namespace
}  // namespace rv3
