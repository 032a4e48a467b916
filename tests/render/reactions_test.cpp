// The reaction arithmetic worked by hand: the value plus amount times level
// within the borders, each source's level, a reaction's own smoothing, and
// the reactions applied to the frame record's fields of each type.
#include "render/reactions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace rv3 {
namespace {

TScene1ParamBorder Border(float lower, float upper) { return {"sing some parameter", lower, upper, "test"}; }

TEST(ReactedValue, AddsTheAmountTimesTheLevelWithinTheBorders) {
  struct Case {
    double evaluated, amount, level;
    float lower, upper;
    double want;
  };
  const Case cases[] = {
      {100.0, 200.0, 0.5, 0.0f, 255.0f, 200.0},  // half the amount
      {100.0, 200.0, 1.0, 0.0f, 255.0f, 255.0},  // held at the upper border
      {100.0, -200.0, 1.0, 0.0f, 255.0f, 0.0},   // and at the lower one
      {1.5, 2.0, 0.25, -10.0f, 10.0f, 2.0},      // a single
      {1.5, 2.0, 0.0, -10.0f, 10.0f, 1.5},       // silence leaves the value
      {20.0, 2.0, 0.0, -10.0f, 10.0f, 10.0},     // a value outside its borders is drawn within them
      {0.0, 4.0, 0.5, 10.0f, -10.0f, 2.0},       // borders written the wrong way round
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ReactedValue(c.evaluated, c.amount, c.level, Border(c.lower, c.upper)), c.want)
        << c.evaluated << " + " << c.amount << " x " << c.level;
}

// Four frames 10 ms apart: the bass rising and falling, an onset in the high
// band at the second frame.
beats::MusicBands SmallMusic() {
  beats::MusicBands bands;
  bands.HopMs = 10.0;
  bands.Frames.resize(4);
  const float bass[] = {0.0f, 1.0f, 1.0f, 0.0f};
  for (int k = 0; k < 4; ++k) {
    bands.Frames[k].Level[0] = bass[k];
    bands.Frames[k].Level[3] = 0.25f * k;
    bands.Frames[k].Loudness = 0.5f;
  }
  bands.Frames[1].Onset[3] = true;
  return bands;
}

beats::BarGrid Grid() {
  beats::BarGrid bars;
  bars.Grid = {1500.0, 0.0, true};  // a beat of 40 ms from 0
  bars.BeatsPerBar = 2;
  return bars;
}

TEST(SourceLevelAt, ReadsEachSourceAtTheNearestFrame) {
  struct Case {
    ReactionSource source;
    double ms, want;
  };
  const Case cases[] = {
      {ReactionSource::Bass, 9.0, 1.0},       {ReactionSource::Bass, 4.0, 0.0},
      {ReactionSource::High, 21.0, 0.5},      {ReactionSource::Loudness, 30.0, 0.5},
      {ReactionSource::HighOnset, 11.0, 1.0}, {ReactionSource::HighOnset, 21.0, 0.0},
      {ReactionSource::BassOnset, 11.0, 0.0}, {ReactionSource::Bass, 40.0, 0.0},  // after the music
      {ReactionSource::Beat, 50.0, 0.25},     {ReactionSource::Bar, 50.0, 0.625},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SourceLevelAt(c.source, SmallMusic(), Grid(), c.ms), c.want)
        << ReactionSourceName(c.source) << " at " << c.ms;
}

TEST(ReactionLevelAt, SmoothsWithTheReactionsOwnAttackAndRelease) {
  const double e1 = 1.0 - std::exp(-1.0);  // one time constant
  struct Case {
    Reaction reaction;
    double ms, want;
  };
  const Case cases[] = {
      {{0, ReactionSource::Bass, 1.0f, 0.0f, 0.0f}, 10.0, 1.0},
      {{0, ReactionSource::Bass, 1.0f, 10.0f, 0.0f}, 10.0, e1},
      {{0, ReactionSource::Bass, 1.0f, 10.0f, 0.0f}, 20.0, e1 + (1.0 - e1) * e1},
      {{0, ReactionSource::Bass, 1.0f, 10.0f, 10.0f}, 30.0, (e1 + (1.0 - e1) * e1) * (1.0 - e1)},
      {{0, ReactionSource::HighOnset, 1.0f, 0.0f, 10.0f}, 20.0, 1.0 - e1},  // an onset's pulse fades
      {{0, ReactionSource::Beat, 1.0f, 0.0f, 0.0f}, 30.0, 0.75},            // a phase at the exact time
      {{0, ReactionSource::Beat, 1.0f, 10.0f, 0.0f}, 10.0, 0.25 * e1},      // or smoothed on the frames
  };
  for (const Case& c : cases) {
    const MusicReactions music = PrepareReactions({c.reaction}, SmallMusic(), Grid());
    EXPECT_NEAR(ReactionLevelAt(music, music.Reactions[0], c.ms), c.want, 1e-6)
        << ReactionSourceName(c.reaction.Source) << " at " << c.ms;
  }
}

TEST(ApplyReactions, MovesEachFieldByItsTypeWithinItsBorders) {
  TScene1ParamBorders borders;
  borders[0] = {"byte clear colour red", 0.0f, 255.0f, ""};
  borders[4] = {"sing shape param 1", -5.0f, 5.0f, ""};
  borders[7] = {"bool clear target", 0.0f, 1.0f, ""};
  borders[12] = {"word copy count", 0.0f, 1000.0f, ""};
  const std::vector<Reaction> reactions{
      {0, ReactionSource::Bass, 200.0f, 0.0f, 0.0f},    {4, ReactionSource::High, 2.0f, 0.0f, 0.0f},
      {7, ReactionSource::HighOnset, 1.0f, 0.0f, 0.0f}, {12, ReactionSource::Bass, 1200.5f, 0.0f, 0.0f},
      {4, ReactionSource::Loudness, 10.0f, 0.0f, 0.0f},  // adds to what the reaction before it left
  };
  const MusicReactions music = PrepareReactions(reactions, SmallMusic(), Grid());
  struct Case {
    double ms;
    int red;
    float shape;
    int target, copies;
  };
  const Case cases[] = {
      {0.0, 100, 0.5f, 0, 40},     // no bass, no onset: -4,5 + 2 x 0 + 10 x 0,5
      {10.0, 255, 1.0f, 1, 1000},  // the bass's full level held at the borders; -4,5 + 2 x 0,25 + 10 x 0,5
  };
  for (const Case& c : cases) {
    TScene1Frame frame{};
    frame.ClearRed = 100;
    frame.ShapeParam1 = -4.5f;
    frame.ClearTarget = 0;
    frame.CopyCount = 40;
    ApplyReactions(music, c.ms, borders, frame);
    EXPECT_EQ(frame.ClearRed, c.red) << c.ms;
    EXPECT_FLOAT_EQ(frame.ShapeParam1, c.shape) << c.ms;
    EXPECT_EQ(frame.ClearTarget, c.target) << c.ms;
    EXPECT_EQ(frame.CopyCount, c.copies) << c.ms;
  }
  // Half the bass: 100 + 200 x 0.5, and a byte rounded to the nearest.
  beats::MusicBands half = SmallMusic();
  half.Frames[2].Level[0] = 0.4975f;
  TScene1Frame frame{};
  frame.ClearRed = 100;
  ApplyReactions(PrepareReactions({reactions[0]}, half, Grid()), 20.0, borders, frame);
  EXPECT_EQ(frame.ClearRed, 200);
}

TEST(ApplyReactions, DrawsTheSameWhateverOrderTheTimesComeIn) {
  TScene1ParamBorders borders;
  borders[4] = {"sing shape param 1", -100.0f, 100.0f, ""};
  const MusicReactions music = PrepareReactions(
      {{4, ReactionSource::Bass, 3.0f, 10.0f, 30.0f}, {4, ReactionSource::Bar, 1.0f, 0.0f, 0.0f}},
      SmallMusic(), Grid());
  std::vector<double> times;
  for (double ms = -10.0; ms < 60.0; ms += 3.0) times.push_back(ms);
  const auto drawn = [&](double ms) {
    TScene1Frame frame{};
    ApplyReactions(music, ms, borders, frame);
    return frame.ShapeParam1;
  };
  std::vector<float> forward;
  for (double ms : times) forward.push_back(drawn(ms));
  std::vector<std::size_t> order(times.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (std::size_t i : order) EXPECT_EQ(drawn(times[i]), forward[i]) << times[i];
}

}  // namespace
}  // namespace rv3
