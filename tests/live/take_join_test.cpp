// A recording added to the end of an earlier take: the joined take plays, at
// the addition's running time and after it, exactly what was drawn then
// (a parameter changed between the takes, a morph the take still plays,
// another preset and view), adds nothing when the take already plays what
// was drawn, and carries pause, loop and tempo over when they differ.
#include "live/take_join.h"

#include <gtest/gtest.h>

#include <vector>

#include "performance/recording_play.h"
#include "support/scene_data.h"

namespace rv3 {
namespace {

constexpr uint32_t kAddMs = 2000;

RecordedEvent Event(uint32_t ms, ControlVerb verb, int parameter = -1, double value = 0, double value2 = 0) {
  RecordedEvent e;
  e.Ms = ms;
  e.Action = {verb, parameter, value, value2};
  return e;
}

struct JoinRig {
  JoinRig() {
    for (int p = 0; p < kParamCount; ++p) {
      presets[0][size_t(p)].BaseVal = float(p);
      presets[1][size_t(p)].BaseVal = float(p + 5);
      presets[1][size_t(p)].Osc1 = 0.25f;
    }
    take.Snapshot.Preset = presets[0];
  }
  PlayedState At(const Recording& r, double ms) const { return RecordedStateAt(r, ms, presets, borders); }

  TScene1ParamBorders borders = testing::NumberedBorders();
  std::vector<TScene1ParamIArray> presets{2};
  Recording take;
};

struct JoinCase {
  const char* name;
  std::vector<RecordedEvent> takeEvents;
  int drawnSource;  // the preset the drawn one follows
  bool drawnWholeShow;
  int changedParameter;  // -1: none; otherwise its base is 9 + itself in the drawn preset
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinedTakeTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinedTakeTest, PlaysWhatWasDrawnFromTheAdditionOn) {
  const JoinCase& c = GetParam();
  JoinRig rig;
  rig.take.Events = c.takeEvents;
  // What was drawn: the take's own state at the addition, changed as the
  // case says (the morph, if any, stopped where it was).
  const PlayedState before = rig.At(rig.take, kAddMs);
  RecordingSnapshot drawn;
  drawn.Ms = kAddMs;
  drawn.Preset = before.Preset;
  drawn.PresetSource = c.drawnSource;
  drawn.WholeShow = c.drawnWholeShow;
  drawn.EditedEntry = before.EditedEntry;
  if (c.changedParameter >= 0)
    drawn.Preset[size_t(c.changedParameter)].BaseVal = float(9 + c.changedParameter);

  const Recording joined = JoinedTake(rig.take, drawn, 0, rig.presets, rig.borders);
  ASSERT_GE(joined.Events.size(), rig.take.Events.size());
  for (size_t i = 0; i < rig.take.Events.size(); ++i) EXPECT_EQ(joined.Events[i].Ms, rig.take.Events[i].Ms);
  for (const double ms : {double(kAddMs), kAddMs + 0.5, kAddMs + 3000.0}) {
    SCOPED_TRACE(ms);
    const PlayedState played = rig.At(joined, ms);
    for (int p = 0; p < kParamCount; ++p) {
      EXPECT_EQ(played.Preset[size_t(p)].BaseVal, drawn.Preset[size_t(p)].BaseVal) << p;
      EXPECT_EQ(played.Preset[size_t(p)].Osc1, drawn.Preset[size_t(p)].Osc1) << p;
    }
    EXPECT_EQ(played.PresetSource, drawn.PresetSource);
    EXPECT_EQ(played.WholeShow, drawn.WholeShow);
  }
  // Before the addition the take plays as it did.
  EXPECT_EQ(rig.At(joined, kAddMs - 1).Preset[3].BaseVal, rig.At(rig.take, kAddMs - 1).Preset[3].BaseVal);
  const bool same = c.changedParameter < 0 && c.drawnSource == before.PresetSource &&
                    c.drawnWholeShow == before.WholeShow && !before.Morphing;
  if (same) {
    EXPECT_EQ(joined.Events.size(), rig.take.Events.size()) << "nothing differs: nothing is added";
  }
}

RecordedEvent MorphTo(int preset, uint32_t ms) {
  RecordedEvent e = Event(ms, ControlVerb::Morph, preset, 8);
  e.MorphStartMs = ms;
  e.MorphLengthMs = 4000;  // under way at the addition, ended 3 s after it
  return e;
}

INSTANTIATE_TEST_SUITE_P(
    Takes, JoinedTakeTest,
    ::testing::Values(
        JoinCase{"NothingDiffers", {Event(500, ControlVerb::SetBase, 3, 6)}, 0, true, -1},
        JoinCase{"AParameterChanged", {Event(500, ControlVerb::SetBase, 3, 6)}, 0, true, 3},
        JoinCase{"AMorphTheTakeStillPlays", {MorphTo(1, 1000)}, 0, true, -1},
        JoinCase{"AMorphAndAParameterChanged", {MorphTo(1, 1000)}, 0, true, 7},
        JoinCase{
            "AnotherPresetAndTheWorkingPresetAlone", {Event(500, ControlVerb::LoadPreset, 1)}, 0, false, 2},
        JoinCase{"TheViewAlone", {}, 0, false, -1}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST(TakeJoin, CarriesPauseLoopAndTempoOverWhenTheyDiffer) {
  JoinRig rig;
  rig.take.Snapshot.Bpm = 120;
  rig.take.Events = {Event(500, ControlVerb::Pause, -1, 1), Event(700, ControlVerb::Pause, -1, 0)};
  RecordingSnapshot drawn;
  drawn.Ms = kAddMs;
  drawn.Preset = rig.presets[0];
  drawn.Paused = true;
  drawn.LoopStart = 1000;
  drawn.LoopEnd = 3000;
  drawn.Bpm = 128;
  const Recording joined = JoinedTake(rig.take, drawn, 250, rig.presets, rig.borders);
  ASSERT_EQ(joined.Events.size(), rig.take.Events.size() + 3);
  const RecordedEvent* added = &joined.Events[rig.take.Events.size()];
  EXPECT_EQ(added[0].Action.Verb, ControlVerb::Pause);
  EXPECT_EQ(added[0].Action.Value, 1);
  EXPECT_EQ(added[1].Action.Verb, ControlVerb::Loop);
  EXPECT_EQ(added[1].Action.Value, 1000);
  EXPECT_EQ(added[1].Action.Value2, 3000);
  EXPECT_EQ(added[2].Action.Verb, ControlVerb::Tempo);
  EXPECT_EQ(added[2].Action.Value, 128);
  EXPECT_EQ(added[2].Action.Value2, 250);
  for (int i = 0; i < 3; ++i) EXPECT_LT(added[i].Ms, kAddMs) << "shown from the addition's own frame";

  // The same pause, loop and tempo as the take has there: nothing added.
  drawn.Paused = false;
  drawn.LoopStart = drawn.LoopEnd = 0;
  drawn.Bpm = 120;
  EXPECT_EQ(JoinedTake(rig.take, drawn, 250, rig.presets, rig.borders).Events.size(), rig.take.Events.size());
}

}  // namespace
}  // namespace rv3
