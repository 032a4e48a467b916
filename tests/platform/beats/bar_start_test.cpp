// The bar's first beat found in the music: generated loops with a bass note
// on each bar's first beat, at several tempi and lead-ins, and the bundled
// music, whose breakdown begins on a bar line at 45.0 s.
#include "platform/beats/bar_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/beats/beat_detector.h"
#include "support/drum_loop.h"

namespace rv3::beats {
namespace {

using rv3::testing::DrumLoop;
using rv3::testing::kDrumLoopRate;

// The grid places every beat within 20 ms of the music's (beat_detector_test),
// and a bar line lies on a beat; a wrong first beat of the bar would put it a
// whole beat (150 ms at the fastest tempo) away.
constexpr double kBarLineToleranceMs = 20.0;

// The bar line of `bars` nearest to `ms`.
double NearestBarLineMs(const BarGrid& bars, double ms) {
  const double barMs = bars.Grid.BeatMs() * bars.BeatsPerBar;
  const double origin = bars.Grid.firstBeatMs + bars.BarStartBeat * bars.Grid.BeatMs();
  return origin + std::round((ms - origin) / barMs) * barMs;
}

struct BarCase {
  double bpm;
  double firstBeatSeconds;  // the loop's first beat, which starts its first bar
  int beatsPerBar;
};
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.bpm << " bpm, bars of " << c.beatsPerBar << " from " << c.firstBeatSeconds << " s";
}

class LoopBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(LoopBars, BarLinesFallOnTheBassNotes) {
  DrumLoop loop;
  loop.bpm = GetParam().bpm;
  loop.firstBeatSeconds = GetParam().firstBeatSeconds;
  loop.beatsPerBar = GetParam().beatsPerBar;
  const BarGrid bars =
      DetectBarGrid(rv3::testing::MakeDrumLoop(loop, kDrumLoopRate), kDrumLoopRate, loop.beatsPerBar);
  ASSERT_TRUE(bars.Grid.found);
  ASSERT_NEAR(bars.Grid.bpm, loop.bpm, 1.0);
  EXPECT_EQ(bars.BeatsPerBar, loop.beatsPerBar);
  for (int bar = 0; bar < loop.bars; ++bar) {
    const double ms = loop.BeatTime(bar * loop.beatsPerBar) * 1000.0;
    EXPECT_NEAR(NearestBarLineMs(bars, ms), ms, kBarLineToleranceMs)
        << "bar " << bar << "; bar from beat " << bars.BarStartBeat << " of the grid from "
        << bars.Grid.firstBeatMs << " ms";
  }
}

// Lead-ins of silence chosen so that the bar's first beat is each of the
// grid's first beats in turn (the grid's beat 0 lies within one beat of 0 s).
INSTANTIATE_TEST_SUITE_P(TempiAndLeadIns, LoopBars,
                         ::testing::Values(BarCase{120.0, 0.3, 4},    // the grid's beat 0
                                           BarCase{140.0, 0.61, 4},   // beat 1
                                           BarCase{128.0, 1.0, 4},    // beat 2
                                           BarCase{100.0, 2.0, 4},    // beat 3
                                           BarCase{90.0, 1.5, 3},     // beat 2 of 3
                                           BarCase{174.0, 1.25, 4}),  // beat 3
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The bundled music is composed at 128 beats per minute from 0 ms; its
// breakdown begins at 45.0 s, bar 25.
TEST(BundledMusicBars, ABarLineFallsWhereTheBreakdownBegins) {
  const BarGrid bars = DetectBarGridInFile(std::string(RV3_SOURCE_DIR) + "/data/music.ogg");
  ASSERT_TRUE(bars.Grid.found);
  EXPECT_NEAR(NearestBarLineMs(bars, 45000.0), 45000.0, kBarLineToleranceMs)
      << "bar from beat " << bars.BarStartBeat << " of the grid from " << bars.Grid.firstBeatMs << " ms";
  EXPECT_NEAR(NearestBarLineMs(bars, 1875.0), 1875.0, kBarLineToleranceMs) << "the second bar";
}

TEST(BarStart, NoGridNoSoundOrACancelGiveTheFirstBeat) {
  DrumLoop loop;
  loop.firstBeatSeconds = 1.5;  // 120 bpm: the bar begins on the grid's beat 3
  loop.bars = 8;
  const auto mono = rv3::testing::MakeDrumLoop(loop, kDrumLoopRate);
  const BeatGrid grid{120.0, 0.0, true};
  ASSERT_EQ(FindBarStartBeat(mono, kDrumLoopRate, grid, 4), 3);
  EXPECT_EQ(FindBarStartBeat(mono, kDrumLoopRate, BeatGrid{}, 4), 0);
  EXPECT_EQ(FindBarStartBeat(std::vector<float>(mono.size(), 0.0f), kDrumLoopRate, grid, 4), 0);
  EXPECT_EQ(FindBarStartBeat(mono, kDrumLoopRate, grid, 1), 0);
  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(LowEndRiseAtBeats(mono, kDrumLoopRate, grid, &cancel).empty());
  EXPECT_EQ(FindBarStartBeat(mono, kDrumLoopRate, grid, 4, &cancel), 0);
}

}  // namespace
}  // namespace rv3::beats
