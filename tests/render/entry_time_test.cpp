// The entry time of a sequence entry: factor, the four modulations, offset,
// and the values that lie outside the design (negative times, huge factors,
// a step length below one millisecond).
#include "render/entry_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rv3 {
namespace {

TScene1SeqEntry Entry(float factor, int32_t offset = 0, uint8_t mod = 0, float freq = 0, float amp = 0,
                      uint32_t start = 0) {
  TScene1SeqEntry e;
  e.WindowStart = start;
  e.WindowEnd = 100000;
  e.TimeFactor = factor;
  e.TimeOffset = offset;
  e.TimeMod = mod;
  e.ModFreq = freq;
  e.ModAmp = amp;
  return e;
}

TEST(EntryTime, FactorRoundsToNearestWithTiesToEven) {
  struct {
    float factor;
    uint32_t running, entry;
  } cases[] = {{1, 1234, 1234}, {0.5f, 5, 2}, {0.5f, 3, 2}, {0.5f, 7, 4}, {2, 4000000, 8000000}, {0, 999, 0}};
  for (const auto& c : cases) {
    const EntryTimes t = ComputeEntryTimes(Entry(c.factor), c.running);
    EXPECT_EQ(t.EntryTime, c.entry) << c.factor << " " << c.running;
    EXPECT_EQ(t.SceneTime, static_cast<int32_t>(c.entry));
  }
}

TEST(EntryTime, NegativeOffsetHoldsSceneTimeAtZeroUntilItIsUsedUp) {
  const TScene1SeqEntry e = Entry(1, -2000);
  for (uint32_t r : {0u, 1000u, 2000u}) {
    EXPECT_EQ(ComputeEntryTimes(e, r).SceneTime, 0) << r;
    EXPECT_EQ(ComputeEntryTimes(e, r).EntryTime, r);
  }
  EXPECT_EQ(ComputeEntryTimes(e, 2001).SceneTime, 1);
  EXPECT_EQ(ComputeEntryTimes(e, 9000).SceneTime, 7000);
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 500), 100).SceneTime, 600);
}

TEST(EntryTime, StepsJumpByTheStepHeightEveryStepLength) {
  const TScene1SeqEntry e = Entry(0, 0, 3, 500, 1000, 10000);
  struct {
    uint32_t running;
    uint32_t entry;
  } cases[] = {{10000, 0}, {10499, 0}, {10500, 1000}, {10999, 1000}, {11000, 2000}, {12600, 5000}};
  for (const auto& c : cases) EXPECT_EQ(ComputeEntryTimes(e, c.running).EntryTime, c.entry) << c.running;
  // Fractions of the step length and height are cut off.
  EXPECT_EQ(ComputeEntryTimes(Entry(0, 0, 3, 500.9f, 1000.9f, 10000), 10500).EntryTime, 1000u);
  // Before the window start the step term is negative; the entry time stays 0.
  EXPECT_EQ(ComputeEntryTimes(e, 9000).EntryTime, 0u);
  // A step length below 1 ms adds no step.
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 3, 0.5f, 1000), 7000).EntryTime, 7000u);
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 3, -0.5f, 1000), 7000).EntryTime, 7000u);
}

TEST(EntryTime, SineAndCosineSwingAroundTheScaledTime) {
  for (uint32_t r : {0u, 700u, 5000u, 123456u}) {
    const double s = std::sin(r * double(0.002f)) * 300.0 + r;
    const double c = std::cos(r * double(0.002f)) * 300.0 + r;
    EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 1, 0.002f, 300), r).EntryTime,
              static_cast<uint32_t>(std::max(0.0, std::nearbyint(s))))
        << r;
    EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 2, 0.002f, 300), r).EntryTime,
              static_cast<uint32_t>(std::max(0.0, std::nearbyint(c))))
        << r;
  }
  // Other modulation numbers change nothing.
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 4, 0.002f, 300), 700).EntryTime, 700u);
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 255, 1, 1), 700).EntryTime, 700u);
}

TEST(EntryTime, ANegativeTimeBeforeTheOffsetGivesEntryTime0) {
  EXPECT_EQ(ComputeEntryTimes(Entry(-1), 500).EntryTime, 0u);
  EXPECT_EQ(ComputeEntryTimes(Entry(-1), 500).SceneTime, 0);
  // The offset is added to the signed time, not to the stored 0.
  EXPECT_EQ(ComputeEntryTimes(Entry(-1, 800), 500).SceneTime, 300);
  EXPECT_EQ(ComputeEntryTimes(Entry(0, 0, 2, 0, -300), 100).EntryTime, 0u);
}

TEST(EntryTime, ResultsBeyondThe32BitFieldsSaturate) {
  const EntryTimes big = ComputeEntryTimes(Entry(1e30f), 4000000000u);
  EXPECT_EQ(big.EntryTime, 4294967295u);
  EXPECT_EQ(big.SceneTime, 2147483647);
  const EntryTimes mid = ComputeEntryTimes(Entry(1, 0), 3000000000u);
  EXPECT_EQ(mid.EntryTime, 3000000000u);
  EXPECT_EQ(mid.SceneTime, 2147483647);
  const EntryTimes steps = ComputeEntryTimes(Entry(1, 0, 3, 1, 3e38f), 4000000000u);
  EXPECT_EQ(steps.EntryTime, 4294967295u);
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 3, 1, -3e38f), 4000000000u).EntryTime, 0u);
  EXPECT_EQ(ComputeEntryTimes(Entry(1, 0, 1, 1e30f, 100), 4000000000u).EntryTime, 4000000000u);
}

}  // namespace
}  // namespace rv3
