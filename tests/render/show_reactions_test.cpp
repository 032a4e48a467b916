// The show's reactions kept together with their music: side files read per
// preset, a broken file keeping the last good reactions, reactions and music
// prepared against each other whichever comes first, the preset an entry
// draws choosing the reactions, and no music leaving the frame as evaluated.
#include "render/show_reactions.h"

#include <gtest/gtest.h>

#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

TScene1ParamBorders Borders() {
  TScene1ParamBorders borders;
  borders[0] = {"byte clear colour red", 0.0f, 255.0f, ""};
  borders[1] = {"byte clear colour green", 0.0f, 255.0f, ""};
  return borders;
}

// Two frames 10 ms apart: the bass silent, then at its loudest.
beats::MusicBands TwoFrames() {
  beats::MusicBands bands;
  bands.HopMs = 10.0;
  bands.Frames.resize(2);
  bands.Frames[1].Level[0] = 1.0f;
  return bands;
}

const std::string kRedOnBass = "byte clear colour red\r\nbass\r\n100\r\n0\r\n0\r\n-----\r\n";
const std::string kGreenOnBass = "byte clear colour green\r\nbass\r\n50\r\n0\r\n0\r\n-----\r\n";

// The red and green an entry of `preset` draws at `ms`, both evaluated as 10.
std::pair<int, int> Drawn(const ShowReactions& reactions, int preset, double ms) {
  TScene1Frame frame{};
  frame.ClearRed = 10;
  frame.ClearGreen = 10;
  reactions.Apply(preset, ms, Borders(), frame);
  return {frame.ClearRed, frame.ClearGreen};
}

TEST(ShowReactions, EachPresetFollowsItsOwnSideFileAndAPresetPastTheFilesTakesPresetZeros) {
  TempDir dir;
  dir.Write("data/scene0.react.txt", kRedOnBass);
  dir.Write("data/scene2.react.txt", kGreenOnBass);
  RecordingSink sink;
  ShowReactions reactions;
  reactions.ReadSideFiles(3, Borders(), sink, (dir.path() / "data").string());
  EXPECT_TRUE(sink.lines.empty());
  reactions.SetMusic(TwoFrames(), {});
  using Colours = std::pair<int, int>;
  EXPECT_EQ(Drawn(reactions, 0, 0.0), Colours(10, 10));  // silent frame
  EXPECT_EQ(Drawn(reactions, 0, 10.0), Colours(110, 10));
  EXPECT_EQ(Drawn(reactions, 1, 10.0), Colours(10, 10));  // no side file
  EXPECT_EQ(Drawn(reactions, 2, 10.0), Colours(10, 60));
  EXPECT_EQ(Drawn(reactions, 7, 10.0), Colours(110, 10));  // as evaluation takes preset 0
}

// A show run analyses its music only for a sequence that draws a preset with
// reactions; an entry past the presets draws preset 0.
TEST(ShowReactions, OnlyASequenceDrawingAReactingPresetNeedsTheMusic) {
  ShowReactions reactions;
  reactions.SetReactions(0, {});
  reactions.SetReactions(1, {});
  reactions.SetReactions(2, {{0, ReactionSource::Bass, 100.0f, 0.0f, 0.0f}});
  auto entries = [](std::initializer_list<int> presets) {
    std::vector<TScene1SeqEntry> e;
    for (int p : presets) e.push_back(TScene1SeqEntry{static_cast<uint8_t>(p)});
    return e;
  };
  EXPECT_FALSE(reactions.AnyDrawnBy({}));
  EXPECT_FALSE(reactions.AnyDrawnBy(entries({0, 1, 1, 0})));
  EXPECT_TRUE(reactions.AnyDrawnBy(entries({0, 2})));
  EXPECT_FALSE(reactions.AnyDrawnBy(entries({9}))) << "past the presets: preset 0, which has none";
  reactions.SetReactions(0, {{0, ReactionSource::Beat, 10.0f, 0.0f, 0.0f}});
  EXPECT_TRUE(reactions.AnyDrawnBy(entries({9})));
}

TEST(ShowReactions, ReactionsAndMusicArePreparedWhicheverComesFirst) {
  ShowReactions reactions;
  reactions.SetReactions(0, {{0, ReactionSource::Bass, 100.0f, 0.0f, 0.0f}});
  EXPECT_EQ(Drawn(reactions, 0, 10.0).first, 10) << "no music yet";
  reactions.SetMusic(TwoFrames(), {});
  EXPECT_EQ(Drawn(reactions, 0, 10.0).first, 110);
  reactions.SetReactions(0, {{0, ReactionSource::Bass, 200.0f, 0.0f, 0.0f}});
  EXPECT_EQ(Drawn(reactions, 0, 10.0).first, 210) << "an edit takes effect at once";
  reactions.SetReactions(0, {});
  EXPECT_FALSE(reactions.Any());
  EXPECT_EQ(Drawn(reactions, 0, 10.0).first, 10);
}

TEST(ShowReactions, SilentMusicLeavesEveryValueAsEvaluated) {
  ShowReactions reactions;
  reactions.SetReactions(0, {{0, ReactionSource::Beat, -100.0f, 0.0f, 0.0f}});
  beats::BarGrid bars;
  bars.Grid = {120.0, 0.0, true};
  reactions.SetMusic({}, bars);
  EXPECT_EQ(Drawn(reactions, 0, 250.0).first, 10);  // not 10 - 100 x 0,5 held at 0
}

TEST(ShowReactions, ABrokenSideFileIsNamedAndKeepsTheLastGoodReactions) {
  TempDir dir;
  const std::string folder = (dir.path() / "data").string();
  dir.Write("data/scene0.react.txt", kRedOnBass);
  RecordingSink sink;
  ShowReactions reactions;
  reactions.ReadSideFiles(1, Borders(), sink, folder);
  reactions.SetMusic(TwoFrames(), {});

  dir.Write("data/scene0.react.txt", "byte clear colour red\r\nbass\r\nloud\r\n0\r\n0\r\n-----\r\n");
  const std::string failed = reactions.ReadSideFile(0, Borders(), folder);
  EXPECT_NE(failed.find("scene0.react.txt, line 3: 'loud'"), std::string::npos) << failed;
  EXPECT_EQ(Drawn(reactions, 0, 10.0).first, 110);

  dir.Write("data/scene0.react.txt", kGreenOnBass);
  EXPECT_EQ(reactions.ReadSideFile(0, Borders(), folder), "");
  EXPECT_EQ(Drawn(reactions, 0, 10.0), std::make_pair(10, 60));

  // Reading the whole show again names the broken file and drops its reactions.
  dir.Write("data/scene0.react.txt", "byte clear colour red\r\nbass\r\n");
  reactions.ReadSideFiles(1, Borders(), sink, folder);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_NE(sink.lines[0].find("reactions not used: "), std::string::npos) << sink.lines[0];
  EXPECT_FALSE(reactions.Any());
}

// A live input's frames in place of the music's: the music says the bass is
// silent at 0 ms and loudest at 10 ms, the input says otherwise.
TEST(ShowReactions, FollowingALiveInputEachPresetTakesTheInputsLevelsInPlaceOfTheMusic) {
  for (const bool withMusic : {true, false}) {
    SCOPED_TRACE(withMusic ? "with music" : "without music");
    ShowReactions reactions;
    reactions.SetReactions(0, {{0, ReactionSource::Bass, 100.0f, 0.0f, 0.0f}});
    reactions.SetReactions(2, {{1, ReactionSource::Bass, 50.0f, 0.0f, 0.0f}});
    if (withMusic) reactions.SetMusic(TwoFrames(), {});
    reactions.FollowLive(10.0);
    EXPECT_EQ(Drawn(reactions, 0, 10.0).first, 10) << "the input has said nothing yet";
    beats::BandsFrame loud;
    loud.Level[0] = 1.0f;
    reactions.AdvanceLive(loud);
    using Colours = std::pair<int, int>;
    EXPECT_EQ(Drawn(reactions, 0, 0.0), Colours(110, 10));
    EXPECT_EQ(Drawn(reactions, 1, 0.0), Colours(10, 10));
    EXPECT_EQ(Drawn(reactions, 2, 0.0), Colours(10, 60));
    EXPECT_EQ(Drawn(reactions, 7, 0.0), Colours(110, 10)) << "as evaluation takes preset 0";

    reactions.SetReactions(0, {{0, ReactionSource::Bass, 200.0f, 0.0f, 0.0f}});
    EXPECT_EQ(Drawn(reactions, 0, 0.0).first, 10) << "an edited preset follows the input afresh";
    reactions.AdvanceLive(loud);
    EXPECT_EQ(Drawn(reactions, 0, 0.0).first, 210);
    EXPECT_EQ(reactions.LiveFrames(), 2u);

    reactions.FollowLive(10.0);
    EXPECT_EQ(Drawn(reactions, 2, 0.0), Colours(10, 10)) << "starting again starts every level afresh";
    EXPECT_EQ(reactions.LiveFrames(), 0u);
  }
}

}  // namespace
}  // namespace rv3::testing
