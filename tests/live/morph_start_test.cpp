// A morph's start on a grid of known beats and bars.
#include "live/morph_start.h"

#include <gtest/gtest.h>

namespace rv3 {
namespace {

TEST(NextMorphStart, TheNextBeatOrBarLineStrictlyAfterNow) {
  TimelineBeats beats;
  beats.Grid = {120, 100, true};  // beats at 100, 600, 1100, ...
  beats.BeatsPerBar = 4;
  beats.BarStartBeat = 1;  // bars at 600, 2600, 4600, ...
  struct Row {
    double now;
    MorphStart start;
    double expected;
  };
  for (const Row& r : {Row{0, MorphStart::NextBeat, 100}, Row{1250, MorphStart::NextBeat, 1600},
                       Row{1600, MorphStart::NextBeat, 2100}, Row{1250, MorphStart::NextBar, 2600},
                       Row{2600, MorphStart::NextBar, 4600}, Row{500, MorphStart::NextBar, 600}}) {
    SCOPED_TRACE(r.now);
    EXPECT_EQ(NextMorphStart(beats, r.now, r.start), r.expected);
  }
  beats.Grid.found = false;
  EXPECT_EQ(NextMorphStart(beats, 0, MorphStart::NextBeat), std::nullopt);
}

}  // namespace
}  // namespace rv3
