// The grid record's arithmetic: tempo and beat length as musicians count
// them, the tempi a grid may have at both ends, and the nearest beat.
#include "platform/beats/beat_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace rv3::beats {
namespace {

struct TempoCase {
  double bpm;
  double beatMs;
};
void PrintTo(const TempoCase& c, std::ostream* os) { *os << c.bpm << " bpm = " << c.beatMs << " ms a beat"; }

class TempoAndBeatLength : public ::testing::TestWithParam<TempoCase> {};

TEST_P(TempoAndBeatLength, ConvertBothWays) {
  const TempoCase& c = GetParam();
  EXPECT_DOUBLE_EQ(BeatMsAt(c.bpm), c.beatMs);
  EXPECT_DOUBLE_EQ(BpmOfBeatMs(c.beatMs), c.bpm);
  const BeatGrid grid{c.bpm, 0.0, true};
  EXPECT_DOUBLE_EQ(grid.BeatMs(), c.beatMs);
}

// A metronome's figures: 60 bpm ticks once a second, 128 bpm is a bar of
// 1875 ms, and the slowest and fastest tempi a grid may have.
INSTANTIATE_TEST_SUITE_P(Metronome, TempoAndBeatLength,
                         ::testing::Values(TempoCase{60.0, 1000.0}, TempoCase{120.0, 500.0},
                                           TempoCase{128.0, 1875.0 / 4}, TempoCase{90.0, 2000.0 / 3},
                                           TempoCase{20.0, 3000.0}, TempoCase{400.0, 150.0}));

TEST(TempoAllowed, FromTwentyToFourHundredBothIncluded) {
  EXPECT_TRUE(TempoAllowed(20.0));
  EXPECT_TRUE(TempoAllowed(400.0));
  EXPECT_TRUE(TempoAllowed(128.0));
  EXPECT_FALSE(TempoAllowed(10.0));
  EXPECT_FALSE(TempoAllowed(19.999));
  EXPECT_FALSE(TempoAllowed(400.001));
  EXPECT_FALSE(TempoAllowed(std::nan("")));
}

TEST(NearestGridBeatMs, RoundsToTheClosestBeatEitherSideOfThePhase) {
  const BeatGrid grid{120.0, 120.0, true};  // a beat every 500 ms from 120 ms
  EXPECT_DOUBLE_EQ(NearestGridBeatMs(grid, 0.0), 120.0);
  EXPECT_DOUBLE_EQ(NearestGridBeatMs(grid, 2400.0), 2620.0);
  EXPECT_DOUBLE_EQ(NearestGridBeatMs(grid, -300.0), -380.0);
  EXPECT_DOUBLE_EQ(NearestGridBeatMs(BeatGrid{}, 777.0), 0.0) << "no tempo: the phase alone";
}

}  // namespace
}  // namespace rv3::beats
