// The music's bands on generated drum loops: the bass high on the kicks and
// low between them, the highs the other way round, the kicks found as bass
// onsets at each tempo, and the table's lookup free of any order.
#include "platform/beats/band_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "support/drum_loop.h"

namespace rv3::beats {
namespace {

using testing::DrumLoop;
using testing::kDrumLoopRate;
using testing::MakeDrumLoop;

// Band values become plain indices here because the tests index the Level and Onset arrays of each
// frame by int.
constexpr int kBass = static_cast<int>(Band::Bass), kHigh = static_cast<int>(Band::High);

// A loop at `bpm` whose first beat falls 0.37 s in; every other setting is left as DrumLoop sets
// it.
DrumLoop LoopAt(double bpm) {
  DrumLoop loop;
  loop.bpm = bpm;
  loop.firstBeatSeconds = 0.37;
  return loop;
}

// BandsAt takes milliseconds, so seconds are scaled: 0.5 s asks for 500 ms.
float LevelAt(const MusicBands& bands, int band, double seconds) {
  return BandsAt(bands, seconds * 1000.0).Level[band];
}

// The parameter is the loop's tempo in beats per minute, run at 90, 128 and 174.
class BandsAtTempo : public ::testing::TestWithParam<double> {};

TEST_P(BandsAtTempo, BassPeaksOnTheKicksAndTheHighsOnTheHats) {
  const DrumLoop loop = LoopAt(GetParam());
  const MusicBands bands = AnalyseMusicBands(MakeDrumLoop(loop, kDrumLoopRate), kDrumLoopRate);
  ASSERT_FALSE(bands.Frames.empty());
  for (int beat = 0; beat < loop.Beats(); ++beat) {
    SCOPED_TRACE(beat);
    // `kick` is 20 ms after the beat's time; `between` is half a beat after it, midway to the next
    // kick.
    const double kick = loop.BeatTime(beat) + 0.02, between = loop.BeatTime(beat) + 0.5 * loop.BeatSeconds();
    EXPECT_GE(LevelAt(bands, kBass, kick), 0.5f);
    // On a bar's first beat the bass note still sounds half a beat later.
    if (beat % loop.beatsPerBar != 0) {
      EXPECT_LT(LevelAt(bands, kBass, between), 0.6f * LevelAt(bands, kBass, kick));
    }
    // The highs are read 10 ms past the midpoint and must be more than twice what they are on the
    // kick.
    EXPECT_GT(LevelAt(bands, kHigh, between + 0.01), 2.0f * LevelAt(bands, kHigh, kick));
  }
}

TEST_P(BandsAtTempo, BassOnsetsFindTheKicks) {
  const DrumLoop loop = LoopAt(GetParam());
  const MusicBands bands = AnalyseMusicBands(MakeDrumLoop(loop, kDrumLoopRate), kDrumLoopRate);
  std::vector<double> onsets;
  for (std::size_t k = 0; k < bands.Frames.size(); ++k)
    if (bands.Frames[k].Onset[kBass]) onsets.push_back(static_cast<double>(k) * bands.HopMs / 1000.0);
  // An onset matches a kick if it falls within 20 ms either side of one; at least 95% of the kicks
  // must be found and at most 5% of the onsets may be false.
  const testing::KickMatch match = testing::MatchKicks(loop, onsets, -0.020, 0.020);
  EXPECT_GE(match.KicksFound, 0.95 * loop.Beats()) << onsets.size() << " onsets";
  EXPECT_LE(match.FalseOnsets, 0.05 * static_cast<double>(onsets.size()));
}

INSTANTIATE_TEST_SUITE_P(Tempi, BandsAtTempo, ::testing::Values(90.0, 128.0, 174.0));

// Exact equality with no tolerance, so each lookup must give the very same floats.
bool SameFrame(const BandsFrame& a, const BandsFrame& b) {
  return a.Level == b.Level && a.Onset == b.Onset && a.Loudness == b.Loudness;
}

TEST(MusicBandsLookup, GivesTheSameValuesWhateverOrderTheTimesAreAskedIn) {
  const DrumLoop loop = LoopAt(128.0);
  const std::vector<float> music = MakeDrumLoop(loop, kDrumLoopRate);
  const MusicBands bands = AnalyseMusicBands(music, kDrumLoopRate);
  std::vector<double> times;
  // The times step by a 60 fps frame from 50 ms before the music to 50 ms past its end, so lookups
  // outside it are asked too.
  for (double ms = -50.0; ms < 1000.0 * music.size() / kDrumLoopRate + 50.0; ms += 1000.0 / 60.0)
    times.push_back(ms);
  std::vector<BandsFrame> forward;
  for (double ms : times) forward.push_back(BandsAt(bands, ms));
  std::vector<std::size_t> order(times.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The fixed seed gives the same shuffled order on every run.
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  // A second analysis of the same music, asked in a shuffled order.
  const MusicBands again = AnalyseMusicBands(music, kDrumLoopRate);
  for (std::size_t i : order) {
    SCOPED_TRACE(times[i]);
    EXPECT_TRUE(SameFrame(BandsAt(again, times[i]), forward[i]));
  }
  // A time before the music gives an all-default frame.
  EXPECT_TRUE(SameFrame(BandsAt(bands, -50.0), BandsFrame{}));
}

TEST(MusicBandsAnalysis, SilenceAndNoSoundGiveNoLevelsAndNoOnsets) {
  // One second of zeros must give frames that are all zero; no samples, or a rate of 0, give no
  // frames at all.
  const MusicBands silent = AnalyseMusicBands(std::vector<float>(kDrumLoopRate, 0.0f), kDrumLoopRate);
  ASSERT_FALSE(silent.Frames.empty());
  for (const BandsFrame& f : silent.Frames) EXPECT_TRUE(SameFrame(f, BandsFrame{}));
  EXPECT_TRUE(AnalyseMusicBands({}, kDrumLoopRate).Frames.empty());
  EXPECT_TRUE(AnalyseMusicBands(std::vector<float>(100, 0.5f), 0).Frames.empty());
  // Cancel is already set when the analysis starts, so it must return no frames.
  std::atomic<bool> cancel{true};
  EXPECT_TRUE(
      AnalyseMusicBands(MakeDrumLoop(LoopAt(128.0), kDrumLoopRate), kDrumLoopRate, &cancel).Frames.empty());
}

TEST(MusicBandsAnalysis, EachBandsLoudestMomentIsOne) {
  const MusicBands bands = AnalyseMusicBands(MakeDrumLoop(LoopAt(90.0), kDrumLoopRate), kDrumLoopRate);
  // Each band's levels are scaled so that the largest over all frames is exactly 1.
  for (int b = 0; b < kBandCount; ++b) {
    float peak = 0.0f;
    for (const BandsFrame& f : bands.Frames) peak = std::max(peak, f.Level[b]);
    EXPECT_FLOAT_EQ(peak, 1.0f) << "band " << b;
  }
}

}  // namespace
}  // namespace rv3::beats
