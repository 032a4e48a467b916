// The grid fitted to onset lists made to order: steady beats with off-beats,
// accents, jitter and stray onsets, where a tempo's half or double explains
// many of the onsets too.
#include "platform/beats/beat_grid_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "support/test_names.h"

namespace rv3::beats {
namespace {

struct Pattern {
  const char* name;
  double bpm;
  double firstBeatSeconds;
  double hatStrength;    // half-way between beats; 0 for none
  double barAccent;      // added to the first beat of each bar
  double jitterSeconds;  // each onset moved by up to this much either way
  int strayOnsets;       // weak onsets at random times
};

void PrintTo(const Pattern& p, std::ostream* os) { *os << p.name; }

constexpr int kBeats = 96;
constexpr double kKickStrength = 1.0;
constexpr double kGridToleranceMs = 1.5;

// Uniform in [-1, 1), the same from run to run.
double Noise(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<double>(seed >> 8) / static_cast<double>(1u << 23) - 1.0;
}

std::vector<Onset> Onsets(const Pattern& p, double& durationSeconds) {
  const double beat = 60.0 / p.bpm;
  durationSeconds = p.firstBeatSeconds + (kBeats + 1) * beat;
  uint32_t seed = 7;
  std::vector<Onset> onsets;
  for (int k = 0; k < kBeats; ++k) {
    const double t = p.firstBeatSeconds + k * beat;
    onsets.push_back({t + p.jitterSeconds * Noise(seed), kKickStrength + (k % 4 == 0 ? p.barAccent : 0.0)});
    if (p.hatStrength > 0.0)
      onsets.push_back({t + 0.5 * beat + p.jitterSeconds * Noise(seed), p.hatStrength});
  }
  for (int i = 0; i < p.strayOnsets; ++i)
    onsets.push_back({durationSeconds * 0.5 * (Noise(seed) + 1.0), 0.3});
  std::sort(onsets.begin(), onsets.end(),
            [](const Onset& a, const Onset& b) { return a.seconds < b.seconds; });
  return onsets;
}

class FitBeatGridPatterns : public ::testing::TestWithParam<Pattern> {};

TEST_P(FitBeatGridPatterns, FindsTheTempoAndPhase) {
  const Pattern& p = GetParam();
  double duration = 0.0;
  const std::vector<Onset> onsets = Onsets(p, duration);
  const BeatGrid grid = FitBeatGrid(onsets, duration);
  ASSERT_TRUE(grid.found);
  EXPECT_NEAR(grid.bpm, p.bpm, 0.05) << "half " << p.bpm / 2 << ", double " << p.bpm * 2;
  EXPECT_GE(grid.firstBeatMs, 0.0);
  EXPECT_LT(grid.firstBeatMs, grid.BeatMs());
  double worstMs = 0.0;
  for (int k = 0; k < kBeats; ++k) {
    const double ms = (p.firstBeatSeconds + k * 60.0 / p.bpm) * 1000.0;
    worstMs = std::max(worstMs, std::abs(NearestGridBeatMs(grid, ms) - ms));
  }
  // The least squares over every beat place the grid far closer than any one
  // onset's jitter.
  EXPECT_LE(worstMs, kGridToleranceMs);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FitBeatGridPatterns,
    ::testing::Values(Pattern{"kick and hat at 90", 90.0, 0.37, 0.5, 0.0, 0.005, 0},
                      Pattern{"kick and hat at 140", 140.0, 0.61, 0.5, 0.0, 0.005, 0},
                      Pattern{"kick and hat at 174", 174.0, 0.23, 0.5, 0.0, 0.005, 0},
                      Pattern{"kicks alone at 96", 96.0, 1.1, 0.0, 0.0, 0.003, 0},
                      Pattern{"slow with loud hats at 62", 62.0, 0.5, 0.6, 0.0, 0.004, 0},
                      Pattern{"accented bars at 128", 128.0, 0.2, 0.4, 1.0, 0.004, 0},
                      Pattern{"stray onsets at 128", 128.0, 0.05, 0.4, 0.0, 0.006, 60},
                      Pattern{"a tempo between the steps at 117.37", 117.37, 0.81, 0.4, 0.5, 0.005, 20}),
    [](const auto& info) { return rv3::testing::CamelName(info.param.name); });

TEST(FitBeatGrid, TooFewOnsetsOrNoLengthGiveNoGrid) {
  EXPECT_FALSE(FitBeatGrid({{0.5, 1.0}, {1.0, 1.0}, {1.5, 1.0}}, 2.0).found);
  EXPECT_FALSE(FitBeatGrid({{0.5, 1.0}, {1.0, 1.0}, {1.5, 1.0}, {2.0, 1.0}}, 0.0).found);
}

}  // namespace
}  // namespace rv3::beats
