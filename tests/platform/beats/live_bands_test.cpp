// The live input's bands on the generated drum loops fed in the capture's
// small blocks: the kicks found as bass onsets soon after they sound, the
// frames the same whatever the blocks' size, and a band's 1 following the
// input's loudness over the last seconds while silence stays at 0.
#include "platform/beats/live_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/drum_loop.h"

namespace rv3::beats {
namespace {

using testing::DrumLoop;
using testing::kDrumLoopRate;
using testing::MakeDrumLoop;

constexpr int kBassBand = static_cast<int>(Band::Bass);

std::vector<LiveBandsFrame> FedInBlocks(const std::vector<float>& mono, std::size_t block) {
  LiveBandAnalysis live(kDrumLoopRate);
  std::vector<LiveBandsFrame> frames;
  for (std::size_t at = 0; at < mono.size(); at += block)
    live.Feed(mono.data() + at, std::min(block, mono.size() - at), frames);
  return frames;
}

double SecondsFed(std::uint64_t sample) { return static_cast<double>(sample) / kDrumLoopRate; }

class LiveBandsAtTempo : public ::testing::TestWithParam<double> {};

// A kick is found once its attack is inside the newest window: at most a
// window and a hop after it sounds, never before.
TEST_P(LiveBandsAtTempo, BassOnsetsFollowTheKicksWithinAWindow) {
  DrumLoop loop;
  loop.bpm = GetParam();
  loop.firstBeatSeconds = 0.37;
  const std::vector<LiveBandsFrame> frames = FedInBlocks(MakeDrumLoop(loop, kDrumLoopRate), 256);
  LiveBandAnalysis probe(kDrumLoopRate);
  const double latest = (probe.WindowLength() + probe.WindowLength() / 4.0) / kDrumLoopRate;
  std::vector<double> onsets;
  for (const LiveBandsFrame& f : frames)
    if (f.Values.Onset[kBassBand]) onsets.push_back(SecondsFed(f.EndSample));
  const testing::KickMatch match = testing::MatchKicks(loop, onsets, 0.0, latest);
  EXPECT_GE(match.KicksFound, 0.95 * loop.Beats()) << onsets.size() << " onsets";
  EXPECT_LE(match.FalseOnsets, 0.05 * static_cast<double>(onsets.size()));
}

INSTANTIATE_TEST_SUITE_P(Tempi, LiveBandsAtTempo, ::testing::Values(90.0, 128.0, 174.0));

TEST(LiveBands, GivesTheSameFramesWhateverTheBlocksSize) {
  DrumLoop loop;
  loop.bars = 2;
  const std::vector<float> mono = MakeDrumLoop(loop, kDrumLoopRate);
  const std::vector<LiveBandsFrame> whole = FedInBlocks(mono, mono.size());
  for (std::size_t block : {1u, 37u, 256u, 1000u}) {
    SCOPED_TRACE(block);
    const std::vector<LiveBandsFrame> split = FedInBlocks(mono, block);
    ASSERT_EQ(split.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
      EXPECT_EQ(split[k].EndSample, whole[k].EndSample);
      EXPECT_EQ(split[k].Values.Level, whole[k].Values.Level);
      EXPECT_EQ(split[k].Values.Onset, whole[k].Values.Onset);
    }
  }
}

// A loud bass note, the same note far quieter, then silence: the quiet note
// comes back up to full level once the loud one has left the peak's reach.
TEST(LiveBands, ABandsOneIsItsLoudestMomentOfTheLastSeconds) {
  const double loudEnd = 2.0, quietEnd = loudEnd + kLivePeakSeconds + 2.0, end = quietEnd + 1.0;
  std::vector<float> mono(static_cast<std::size_t>(end * kDrumLoopRate));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const double t = SecondsFed(i);
    const double gain = t < loudEnd ? 0.8 : t < quietEnd ? 0.05 : 0.0;
    mono[i] = static_cast<float>(gain * std::sin(2.0 * M_PI * 60.0 * t));
  }
  const std::vector<LiveBandsFrame> frames = FedInBlocks(mono, 441);
  const auto levelAt = [&](double seconds) {
    for (const LiveBandsFrame& f : frames)
      if (SecondsFed(f.EndSample) >= seconds) return f.Values.Level[kBassBand];
    return -1.0f;
  };
  EXPECT_GT(levelAt(loudEnd - 0.5), 0.9f);
  EXPECT_LT(levelAt(loudEnd + 1.0), 0.2f) << "the loud note still sets the band's 1";
  EXPECT_GT(levelAt(quietEnd - 0.5), 0.9f) << "the quiet note, alone in the last seconds, is the band's 1";
  EXPECT_LT(levelAt(end - 0.1), 0.01f) << "silence is not lifted to a level";
}

TEST(SlidingPeak, KeepsTheLargestOfTheLastValues) {
  SlidingPeak peak(3);
  const std::vector<float> in{1, 5, 2, 3, 1, 0, 4, 2};
  const std::vector<float> expected{1, 5, 5, 5, 3, 3, 4, 4};
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(peak.Push(in[i]), expected[i]) << i;
}

}  // namespace
}  // namespace rv3::beats
