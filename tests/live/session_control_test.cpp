// Live actions in tweak mode, through the tweak session as the window's
// commands would make them: values clamped and one undo step per control,
// refusals without effect, the running time, and a morph that starts on the
// next beat, moves frame by frame and undoes in one step.
#include "live/session_control.h"

#include <gtest/gtest.h>

#include <limits>

#include "live/morph_choice.h"
#include "support/tweak_fixture.h"
#include "support/tweak_session_parts.h"

namespace rv3::testing {
namespace {

constexpr int kRed = 0, kKind = 3, kSize = 5, kFlag = 7;

class SessionControlTest : public TweakTest {
 protected:
  SessionControlTest() {
    beats.Grid = {120, 0, true};  // a beat every 500 ms, a bar every 2000
    // SessionControl is built on a reference to the session, so the session must exist first;
    // members are destroyed in reverse order, which removes control before session.
    session = MakeTweakSession(form1, tweakHost, beats);
    control = std::make_unique<SessionControl>(*session);
  }
  // The fields go into the ControlAction in the order verb, parameter, value, value2; a parameter
  // of -1 marks verbs that name no parameter, such as Jump, Pause, Loop and Tempo.
  ControlOutcome Do(ControlVerb verb, int parameter = -1, double value = 0, double value2 = 0) {
    return control->Apply({verb, parameter, value, value2});
  }
  // The main loop's turn at running time `ms`.
  void FrameAt(uint32_t ms) {
    // The running time is set before Frame() because a running morph reads it to decide how far it
    // has moved.
    form1.Clock.runningTime = ms;
    control->Frame();
  }
  // The working preset is form1's ScenePreset; edits and undo both act on it directly.
  TScene1ParamIArray& Working() { return form1.Show.ScenePreset; }

  TimelineBeats beats;
  std::unique_ptr<TweakSession> session;
  std::unique_ptr<SessionControl> control;
};

TEST_F(SessionControlTest, ValuesAreClampedToTheirBordersAndOneControlIsOneUndoStep) {
  Working()[kRed].BaseVal = 7;
  const float sizeBefore = Working()[kSize].BaseVal;
  // 300 is above red's upper border, so it is held at 255.
  EXPECT_TRUE(Do(ControlVerb::SetBase, kRed, 300).Applied);
  EXPECT_EQ(Working()[kRed].BaseVal, 255);
  // 99.6 is stored as 100, so values are rounded as well as clamped.
  EXPECT_TRUE(Do(ControlVerb::SetBase, kRed, 99.6).Applied);
  EXPECT_EQ(Working()[kRed].BaseVal, 100);
  EXPECT_TRUE(Do(ControlVerb::SetBase, kSize, -1).Applied);  // sing size 0..5
  EXPECT_EQ(Working()[kSize].BaseVal, 0);
  EXPECT_EQ(control->CurrentValue(ControlVerb::SetBase, kRed), 100);
  // Two moves of one control are one step; the other parameter's is its own.
  session->Form().Undo();
  EXPECT_EQ(Working()[kSize].BaseVal, sizeBefore);
  EXPECT_EQ(Working()[kRed].BaseVal, 100);
  session->Form().Undo();
  EXPECT_EQ(Working()[kRed].BaseVal, 7);
  // Three moves became exactly two undo steps.
  EXPECT_FALSE(session->Form().History().CanUndo());
}

TEST_F(SessionControlTest, OscillatorValuesGoInAsGivenOneStepPerValue) {
  // Oscillator values are not clamped, and SetOscillators records Osc1 and Osc2 as separate undo
  // steps.
  EXPECT_TRUE(Do(ControlVerb::SetOscillators, kSize, 1.5, -2).Applied);
  EXPECT_EQ(Working()[kSize].Osc1, 1.5f);
  EXPECT_EQ(Working()[kSize].Osc2, -2.0f);
  // This second move of Osc2 merges into the step SetOscillators already made for Osc2.
  EXPECT_TRUE(Do(ControlVerb::SetOscillator2, kSize, 3).Applied);
  EXPECT_EQ(control->CurrentValue(ControlVerb::SetOscillator2, kSize), 3);
  // Both moves of the second value are one step; the first value's is another.
  session->Form().Undo();
  EXPECT_EQ(Working()[kSize].Osc2, 0.0f);
  EXPECT_EQ(Working()[kSize].Osc1, 1.5f);
  session->Form().Undo();
  EXPECT_EQ(Working()[kSize].Osc1, 0.0f);
}

TEST_F(SessionControlTest, RefusedActionsChangeNothing) {
  const auto before = Working();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    ControlAction action;
  };
  for (const Case& c : {Case{"nan", {ControlVerb::SetBase, kRed, kNaN}},
                        Case{"infinite oscillator", {ControlVerb::SetOscillators, kSize, 1, kInf}},
                        Case{"no such parameter", {ControlVerb::SetBase, kParamCount, 1}},
                        Case{"negative parameter", {ControlVerb::SetOscillator1, -1, 1}},
                        Case{"no such preset", {ControlVerb::LoadPreset, 3}},
                        Case{"morph to no preset", {ControlVerb::Morph, -1, 4}},
                        Case{"morph of negative beats", {ControlVerb::Morph, 1, -4}},
                        Case{"tempo too slow", {ControlVerb::Tempo, -1, 19}},
                        Case{"nan jump", {ControlVerb::Jump, -1, kNaN}}}) {
    SCOPED_TRACE(c.name);
    const ControlOutcome outcome = control->Apply(c.action);
    EXPECT_FALSE(outcome.Applied);
    EXPECT_FALSE(outcome.Refusal.empty());
  }
  // A refusal must leave no partial edit, no undo step and no waiting morph.
  EXPECT_TRUE(SamePreset(Working(), before));
  EXPECT_FALSE(session->Form().History().CanUndo());
  EXPECT_FALSE(control->Morph());
}

TEST_F(SessionControlTest, PresetsAndTheRunningTimeGoThroughTheWindowsCommands) {
  EXPECT_TRUE(Do(ControlVerb::LoadPreset, 2).Applied);
  EXPECT_TRUE(SamePreset(Working(), form1.Show.ScenePresets[2]));
  EXPECT_EQ(session->Form().PresetList.ItemIndex, 2);

  form1.Clock.runningTime = 1000;
  EXPECT_TRUE(Do(ControlVerb::Jump, -1, 4000).Applied);
  EXPECT_EQ(session->Form().TimeScale.Position, 4000);
  EXPECT_TRUE(Do(ControlVerb::Pause, -1, 1).Applied);
  EXPECT_TRUE(form1.View.Paused);
  EXPECT_TRUE(Do(ControlVerb::Pause, -1, 1).Applied);  // absolute: pausing twice stays paused
  EXPECT_TRUE(form1.View.Paused);
  EXPECT_TRUE(Do(ControlVerb::Pause, -1, 0).Applied);
  EXPECT_FALSE(form1.View.Paused);
  // The ends are given as 8000 then 2000 and are stored as start 2000 and end 8000, so their order
  // does not matter.
  EXPECT_TRUE(Do(ControlVerb::Loop, -1, 8000, 2000).Applied);
  EXPECT_EQ(form1.View.LoopStart, 2000u);
  EXPECT_EQ(form1.View.LoopEnd, 8000u);
  // Two zero ends turn looping off.
  EXPECT_TRUE(Do(ControlVerb::Loop, -1, 0, 0).Applied);
  EXPECT_FALSE(form1.View.Looping());
}

TEST_F(SessionControlTest, AMorphStartsOnTheNextBeatMovesEachFrameAndUndoesInOneStep) {
  const auto before = Working();
  const auto& target = form1.Show.ScenePresets[2];
  // This writes straight to the preset, outside undo, so kind differs from the target and the
  // morph's undo returns it to 1, not to `before`.
  Working()[kKind].BaseVal = 1;
  form1.Clock.runningTime = 1250;
  // At 1250 the next 500 ms beat is at 1500. Four beats of 500 ms give a length of 2000.
  ASSERT_TRUE(Do(ControlVerb::Morph, 2, 4).Applied);  // 4 beats from 1500: to 3500
  ASSERT_TRUE(control->Morph());
  EXPECT_EQ(control->Morph()->StartMs, 1500);
  EXPECT_EQ(control->Morph()->LengthMs, 2000);
  const float fromSize = Working()[kSize].BaseVal;

  FrameAt(1400);  // not yet on its beat
  EXPECT_EQ(Working()[kSize].BaseVal, fromSize);
  // 2000 is 500 ms into a 2000 ms morph, so each value has covered a quarter of its distance.
  FrameAt(2000);  // a quarter
  EXPECT_FLOAT_EQ(Working()[kSize].BaseVal, fromSize + (target[kSize].BaseVal - fromSize) / 4);
  EXPECT_EQ(Working()[kKind].BaseVal, 1);
  // At 2500, halfway, choice parameters such as kind and flag jump straight to the target instead
  // of passing through values.
  FrameAt(2500);  // the midpoint: choices switch
  EXPECT_EQ(Working()[kKind].BaseVal, target[kKind].BaseVal);
  EXPECT_EQ(Working()[kFlag].BaseVal, target[kFlag].BaseVal);
  // 3600 is past the end at 3500, so the working preset equals the target and the morph is gone.
  FrameAt(3600);
  EXPECT_TRUE(SamePreset(Working(), target));
  EXPECT_FALSE(control->Morph());

  // A single undo takes back the whole morph, however many frames it ran.
  session->Form().Undo();
  EXPECT_EQ(Working()[kKind].BaseVal, 1);
  EXPECT_EQ(Working()[kSize].BaseVal, before[kSize].BaseVal);
}

TEST_F(SessionControlTest, AMorphOnTheNextBarWaitsForTheBarLine) {
  form1.Clock.runningTime = 2100;
  // The third value 1 asks for the next bar. 2100 lies just past the bar line at 2000, so the
  // morph waits for 4000.
  ASSERT_TRUE(Do(ControlVerb::Morph, 1, 2, 1).Applied);
  EXPECT_EQ(control->Morph()->StartMs, 4000);
}

// The preset list's morph command: each choice reaches the morph it names,
// and a refused one leaves no morph and the curve as it was.
TEST_F(SessionControlTest, TheMorphCommandsChoicesStartTheMorphTheyName) {
  struct Case {
    const char* name;
    MorphChoice choice;
    bool applied;
    double startMs, lengthMs;
    MorphCurve curve;
  };
  using enum MorphCurve;
  // At 1250 the next beat is 1500 and the next bar is 2000; 4 beats make 2000 ms and 2 beats make
  // 1000 ms.
  const Case cases[] = {
      {"next beat, linear", {2, 4, MorphStart::NextBeat, Linear}, true, 1500, 2000, Linear},
      {"next bar, eased", {1, 2, MorphStart::NextBar, Eased}, true, 2000, 1000, Eased},
      {"no such preset", {99, 4, MorphStart::NextBar, Eased}, false, 0, 0, Linear},
      {"too many beats", {1, 2000, MorphStart::NextBeat, Eased}, false, 0, 0, Linear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new control, so a morph or curve left by an earlier case cannot carry over;
    // a refused choice keeps the default Linear.
    control = std::make_unique<SessionControl>(*session);
    form1.Clock.runningTime = 1250;
    EXPECT_EQ(StartChosenMorph(*control, c.choice).Applied, c.applied);
    EXPECT_EQ(control->MorphCurveChosen(), c.curve);
    ASSERT_EQ(control->Morph().has_value(), c.applied);
    if (!c.applied) continue;
    EXPECT_EQ(control->Morph()->StartMs, c.startMs);
    EXPECT_EQ(control->Morph()->LengthMs, c.lengthMs);
    EXPECT_EQ(control->Morph()->Curve, c.curve);
    EXPECT_TRUE(SamePreset(control->Morph()->To, form1.Show.ScenePresets[c.choice.Preset]));
  }
}

TEST_F(SessionControlTest, WithoutATempoAMorphIsRefused) {
  // Publishing no beats removes the grid, so there is no beat on which a morph could start.
  session->Music().PublishBeats({});
  EXPECT_FALSE(Do(ControlVerb::Morph, 1, 4).Applied);
}

}  // namespace
}  // namespace rv3::testing
