// The bands' smoothing worked by hand, the frame lookup's edges, and the beat
// and bar phases of a grid.
#include "platform/beats/music_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/beats/beat_phase.h"

namespace rv3::beats {
namespace {

TEST(Smoothed, RisesWithTheAttackAndFallsWithTheRelease) {
  // Frames here are 10 ms apart, so a 10 ms attack closes 1 - e^-1 of the gap to a louder input
  // each frame, and a 20 ms release keeps e^-0.5 = 1 - e2 of the value each quieter frame.
  const float e1 = static_cast<float>(1.0 - std::exp(-1.0));  // one time constant
  const float e2 = static_cast<float>(1.0 - std::exp(-0.5));  // half a time constant
  struct Case {
    double attackMs, releaseMs;
    std::vector<float> in, want;
  };
  // A zero time constant passes that side through unsmoothed: with release alone the rise to 1 is
  // instant, then each fall multiplies by 1 - e2.
  const Case cases[] = {
      {0.0, 0.0, {0, 1, 0.5f, 0}, {0, 1, 0.5f, 0}},
      {10.0, 0.0, {0, 1, 1, 0}, {0, e1, e1 + (1 - e1) * e1, 0}},
      {0.0, 20.0, {1, 0, 0}, {1, 1 - e2, (1 - e2) * (1 - e2)}},
      {10.0, 20.0, {1, 0}, {e1, e1 * (1 - e2)}},
  };
  for (const Case& c : cases) {
    const std::vector<float> got = Smoothed(c.in, 10.0, c.attackMs, c.releaseMs);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], c.want[k], 1e-6)
          << "attack " << c.attackMs << " release " << c.releaseMs << " at " << k;
  }
}

TEST(FrameIndexAt, RoundsToTheNearestFrameAndRefusesTimesOutside) {
  struct Case {
    double ms;
    long want;
  };
  // With ten 10 ms frames, 5.0 ms rounds up to frame 1, while -5.1 ms rounds to -1 and 95.0 ms to
  // 10, both outside, so -1, as for NaN.
  const Case cases[] = {{0.0, 0},   {4.9, 0},  {5.0, 1},   {-4.9, 0},
                        {-5.1, -1}, {94.9, 9}, {95.0, -1}, {NAN, -1}};
  for (const Case& c : cases) EXPECT_EQ(FrameIndexAt(10.0, 10, c.ms), c.want) << c.ms;
  // A zero frame length refuses every time.
  EXPECT_EQ(FrameIndexAt(0.0, 10, 3.0), -1);
}

TEST(BeatPhase, RunsFromEachBeatAndBarToTheNext) {
  BarGrid bars;
  bars.Grid = {120.0, 100.0, true};  // a beat of 500 ms from 100 ms
  bars.BeatsPerBar = 4;
  bars.BarStartBeat = 1;  // bars start at 600 ms, 2600 ms...
  struct Case {
    double ms, beat, bar;
  };
  // Phases wrap into [0, 1): at -150 ms the beat is -250/500, so 0.5, and the bar -750/2000, so
  // 0.625.
  const Case cases[] = {
      {100.0, 0.0, 0.75},     {350.0, 0.5, 0.875}, {600.0, 0.0, 0.0},    {1100.0, 0.0, 0.25},
      {2475.0, 0.75, 0.9375}, {2600.0, 0.0, 0.0},  {-150.0, 0.5, 0.625},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(BeatPhaseAt(bars.Grid, c.ms), c.beat, 1e-12) << c.ms;
    EXPECT_NEAR(BarPhaseAt(bars, c.ms), c.bar, 1e-12) << c.ms;
  }
  // A grid not found gives phase 0 for both beat and bar.
  bars.Grid.found = false;
  EXPECT_EQ(BeatPhaseAt(bars.Grid, 350.0), 0.0);
  EXPECT_EQ(BarPhaseAt(bars, 350.0), 0.0);
}

}  // namespace
}  // namespace rv3::beats
