// The tempo and beat grid found in sound: generated drum loops at several
// tempi, and the bundled music, whose tempo and first beat are known.
#include "platform/beats/beat_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>

#include "support/drum_loop.h"

namespace rv3::beats {
namespace {

using rv3::testing::DrumLoop;
using rv3::testing::kDrumLoopRate;

constexpr double kTempoTolerance = 1.0;
constexpr double kBeatToleranceMs = 20.0;

// The largest distance from a true beat to the grid's nearest beat.
double MaxBeatErrorMs(const BeatGrid& grid, const std::vector<double>& beatsMs) {
  double worst = 0.0;
  for (double ms : beatsMs) worst = std::max(worst, std::abs(NearestGridBeatMs(grid, ms) - ms));
  return worst;
}

struct LoopCase {
  double bpm;
  double firstBeatSeconds;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.bpm << " bpm from " << c.firstBeatSeconds << " s";
}

class DrumLoopTempo : public ::testing::TestWithParam<LoopCase> {};

TEST_P(DrumLoopTempo, FindsTheTempoAndEveryBeat) {
  DrumLoop loop;
  loop.bpm = GetParam().bpm;
  loop.firstBeatSeconds = GetParam().firstBeatSeconds;
  const BeatGrid grid = DetectBeatGrid(rv3::testing::MakeDrumLoop(loop, kDrumLoopRate), kDrumLoopRate);
  ASSERT_TRUE(grid.found);
  EXPECT_NEAR(grid.bpm, loop.bpm, kTempoTolerance) << "half " << loop.bpm / 2 << ", double " << loop.bpm * 2;
  EXPECT_GE(grid.firstBeatMs, 0.0);
  EXPECT_LT(grid.firstBeatMs, grid.BeatMs());
  std::vector<double> beatsMs;
  for (int beat = 0; beat < loop.Beats(); ++beat) beatsMs.push_back(loop.BeatTime(beat) * 1000.0);
  EXPECT_LE(MaxBeatErrorMs(grid, beatsMs), kBeatToleranceMs)
      << "grid " << grid.bpm << " bpm from " << grid.firstBeatMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Tempi, DrumLoopTempo,
                         ::testing::Values(LoopCase{90.0, 0.37}, LoopCase{140.0, 0.61},
                                           LoopCase{174.0, 0.23}),
                         [](const auto& info) {
                           return "Bpm" + std::to_string(static_cast<int>(info.param.bpm));
                         });

// The bundled music is composed at 128 beats per minute from 0 ms (a bar of
// 1875 ms): the grid holds on its beats through the whole show.
TEST(BundledMusic, TempoAndGridMatchTheComposition) {
  constexpr double kBpm = 128.0, kBeatMs = 1875.0 / 4, kSeconds = 90.0;
  const BeatGrid grid = DetectBarGridInFile(std::string(RV3_SOURCE_DIR) + "/data/music.ogg").Grid;
  ASSERT_TRUE(grid.found);
  EXPECT_NEAR(grid.bpm, kBpm, 0.5);
  std::vector<double> beatsMs;
  for (double ms = 0.0; ms < kSeconds * 1000.0; ms += kBeatMs) beatsMs.push_back(ms);
  EXPECT_LE(MaxBeatErrorMs(grid, beatsMs), kBeatToleranceMs)
      << "grid " << grid.bpm << " bpm from " << grid.firstBeatMs << " ms";
}

// Each call owns its detector, so calls on several threads at once (the
// detection runs on a worker) find what one call alone finds.
TEST(BeatDetector, CallsOnTwoThreadsAtOnceFindTheSameGrid) {
  DrumLoop loop;
  loop.bpm = 140.0;
  loop.firstBeatSeconds = 0.3;
  loop.bars = 8;
  const auto mono = rv3::testing::MakeDrumLoop(loop, kDrumLoopRate);
  const BeatGrid alone = DetectBeatGrid(mono, kDrumLoopRate);
  BeatGrid first, second;
  std::thread a([&] { first = DetectBeatGrid(mono, kDrumLoopRate); });
  std::thread b([&] { second = DetectBeatGrid(mono, kDrumLoopRate); });
  a.join();
  b.join();
  for (const BeatGrid& g : {first, second}) {
    EXPECT_EQ(g.bpm, alone.bpm);
    EXPECT_EQ(g.firstBeatMs, alone.firstBeatMs);
  }
}

TEST(BeatDetector, NoGridInSilenceOrAMissingFile) {
  EXPECT_FALSE(DetectBeatGrid(std::vector<float>(kDrumLoopRate * 5, 0.0f), kDrumLoopRate).found);
  EXPECT_FALSE(DetectBeatGrid({}, kDrumLoopRate).found);
  EXPECT_FALSE(DetectBarGridInFile(std::string(RV3_SOURCE_DIR) + "/data/no_such_music.ogg").Grid.found);
}

// A cancel set before the work begins is seen at its first step: no onsets,
// no grid, no bars, though the loop holds a clear beat.
TEST(BeatDetector, ACancelledDetectionFindsNothing) {
  DrumLoop loop;
  loop.bpm = 120.0;
  loop.bars = 8;
  const auto mono = rv3::testing::MakeDrumLoop(loop, kDrumLoopRate);
  ASSERT_TRUE(DetectBarGrid(mono, kDrumLoopRate).Grid.found);
  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(DetectOnsets(mono, kDrumLoopRate, &cancel).empty());
  EXPECT_FALSE(DetectBeatGrid(mono, kDrumLoopRate, &cancel).found);
  EXPECT_FALSE(DetectBarGrid(mono, kDrumLoopRate, 4, &cancel).Grid.found);
}

}  // namespace
}  // namespace rv3::beats
