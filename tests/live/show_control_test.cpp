// Live actions in a show run, on the recording device: overrides drawn in
// every entry and let go to the frame as specified (by a clear, or a MIDI
// knob back at its rest), the running time moved, held and looped, the tempo
// that steps and the reactions' phases follow, morphs of the overrides, and
// the verbs that edit a working preset refused without effect and named once
// each.
#include "live/show_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "live/midi_controls.h"
#include "support/show_control_fixture.h"

namespace rv3::testing {
namespace {

TEST_F(ShowControlTest, AnOverrideIsDrawnInEveryEntryAndLettingGoGivesTheSpecifiedFrameBack) {
  const std::string specified = FrameAt(500);
  ASSERT_EQ(RedsAt(500), std::vector<int>(2, 0));
  EXPECT_TRUE(Do(ControlVerb::SetBase, kClearRed, 7).Applied);
  EXPECT_EQ(RedsAt(500), std::vector<int>(2, 7));
  EXPECT_EQ(RedsAt(900), std::vector<int>(2, 7)) << "held while the control is away from rest";
  EXPECT_TRUE(Do(ControlVerb::SetBase, kClearRed, 300).Applied);  // the borders are 0 to 10
  EXPECT_EQ(RedsAt(900), std::vector<int>(2, 10));
  EXPECT_EQ(control.CurrentValue(ControlVerb::SetBase, kClearRed), 10);
  EXPECT_TRUE(Do(ControlVerb::ClearOverrides).Applied);
  EXPECT_EQ(FrameAt(500), specified);
}

TEST_F(ShowControlTest, AMidiKnobOverridesWhileAwayFromItsRestAndGivesTheShowBackThere) {
  const std::string specified = FrameAt(500);
  const std::string file = (dir.path() / "controls.txt").string();
  ASSERT_EQ(WriteControlsFile(file, {{{MidiSourceKind::Control, 0, 7}, {ControlVerb::SetBase, kClearRed}}},
                              form.Show.ParamBorders),
            0);
  TempoSources tempo{control};
  MidiControls midi{control, tempo, form.Show.ParamBorders, file};
  ASSERT_EQ(midi.Load(), "");
  const auto knob = [&](int value) { midi.Handle({midi::MidiKind::ControlChange, 0, 7, value, 0.0}, 0); };

  knob(0);  // where the show draws the red: the knob takes it over at rest
  EXPECT_FALSE(form.Overrides.Any());
  knob(127);
  EXPECT_EQ(RedsAt(500), std::vector<int>(2, 10));
  knob(64);
  EXPECT_EQ(RedsAt(900), std::vector<int>(2, 5)) << "held in every entry while away from rest";
  knob(0);
  EXPECT_FALSE(form.Overrides.Any());
  EXPECT_EQ(FrameAt(500), specified);
  knob(127);
  EXPECT_EQ(RedsAt(500), std::vector<int>(2, 10)) << "taken over again at once";
}

TEST_F(ShowControlTest, TheRunningTimeJumpsStandsStillAndLoops) {
  FrameAt(100);
  Do(ControlVerb::Jump, -1, 4000);
  FrameAt(150);  // 50 ms later
  EXPECT_EQ(form.Clock.runningTime, 4050u);
  Do(ControlVerb::Pause, -1, 1);
  FrameAt(1150);
  EXPECT_EQ(form.Clock.runningTime, 4050u);
  Do(ControlVerb::Jump, -1, 6000);  // a jump while paused lands where aimed
  FrameAt(2150);
  EXPECT_EQ(form.Clock.runningTime, 6000u);
  Do(ControlVerb::Pause, -1, 0);
  FrameAt(2250);
  EXPECT_EQ(form.Clock.runningTime, 6100u);

  Do(ControlVerb::Loop, -1, 6000, 6500);
  FrameAt(2750);  // 6600: wrapped to 6100
  EXPECT_EQ(form.Clock.runningTime, 6100u);
  Do(ControlVerb::Loop, -1, 0, 0);
  FrameAt(3250);
  EXPECT_EQ(form.Clock.runningTime, 6600u);
  Do(ControlVerb::Jump, -1, 1e9);  // held inside the show: its end
  EXPECT_EQ(form.Clock.runningTime, 10000u);
}

TEST_F(ShowControlTest, StepsFollowThePerformersTempoOnceOneIsSet) {
  FrameAt(1100);
  Do(ControlVerb::StepBeat, -1, 1);  // no grid: a step of a second
  EXPECT_EQ(form.Clock.runningTime, 2000u);
  EXPECT_TRUE(Do(ControlVerb::Tempo, -1, 120, 0).Applied);  // a beat every 500 ms
  Do(ControlVerb::StepBeat, -1, 3);
  EXPECT_EQ(form.Clock.runningTime, 3500u);
  Do(ControlVerb::StepBar, -1, -1);
  EXPECT_EQ(form.Clock.runningTime, 2000u);
  EXPECT_FALSE(Do(ControlVerb::Tempo, -1, 1000).Applied);
  control.TempoChanged({});  // the beat grid chosen again: the show's own (none here)
  EXPECT_FALSE(control.Beats().Grid.found);

  // Taps without a tempo keeper of the inputs': two taps 400 ms apart.
  FrameAt(2000);
  Do(ControlVerb::Tap);
  form.Clock.runningTime += 400;
  Do(ControlVerb::Tap);
  ASSERT_TRUE(control.Beats().Grid.found);
  EXPECT_NEAR(control.Beats().Grid.bpm, 150.0, 1e-6);
}

TEST_F(ShowControlTest, AReactionOnTheBeatsPhaseFollowsThePerformersTempo) {
  // Both presets' red follows the beat's phase, 0 to 10 over each beat.
  for (int preset : {0, 1}) form.Reactions.SetReactions(preset, {{kClearRed, ReactionSource::Beat, 10.0f}});
  form.Reactions.SetMusic({10.0, std::vector<beats::BandsFrame>(1000)}, {{60.0, 0.0, true}});
  const auto redAt = [&](uint32_t ms) { return RedsAt(ms).at(0); };
  // The music's 60 bpm: a beat a second.
  EXPECT_EQ(redAt(100), 1);
  EXPECT_EQ(redAt(700), 7);
  EXPECT_TRUE(Do(ControlVerb::Tempo, -1, 120, 0).Applied);  // a beat every 500 ms
  EXPECT_EQ(redAt(2100), 2);
  EXPECT_EQ(redAt(2300), 6);
  EXPECT_EQ(redAt(2700), 4);
  EXPECT_EQ(redAt(3900), 8);
  form.Reactions.SetMusic({10.0, std::vector<beats::BandsFrame>(1000)}, {{60.0, 0.0, true}});
  EXPECT_EQ(redAt(4300), 6) << "the performer's tempo outlasts the music read again";
  control.TempoChanged({});  // the beat grid chosen as the source again
  EXPECT_EQ(redAt(4300), 3);
}

TEST_F(ShowControlTest, AMorphPassesFromWhatIsDrawnToAPresetOnTheBeatAndHoldsItUntilCleared) {
  form.Show.ScenePresets[0][kClearRed].BaseVal = 10;  // entry 0 draws red 10, entry 1 (the top) 0
  form.Show.ParamBorders[kClearRed].Label = "byte clear colour red";  // a colour passes smoothly
  const auto redsAt = [&](uint32_t ms) {
    FrameAt(ms);  // the running time the morph reads
    control.Frame();
    return RedsAt(ms);
  };
  EXPECT_EQ(redsAt(100), (std::vector<int>{10, 0}));
  EXPECT_TRUE(Do(ControlVerb::Tempo, -1, 120, 0).Applied);  // a beat every 500 ms
  EXPECT_TRUE(Do(ControlVerb::SetBase, kClearRed, 2).Applied);
  ASSERT_TRUE(Do(ControlVerb::Morph, 0, 2, double(MorphStart::NextBeat)).Applied);
  EXPECT_EQ(redsAt(400), (std::vector<int>{2, 2})) << "waits for the next beat";
  EXPECT_EQ(redsAt(1000), (std::vector<int>{6, 6})) << "halfway from the held 2 to preset 0's 10";
  EXPECT_EQ(redsAt(1500), (std::vector<int>{10, 10}));
  EXPECT_FALSE(control.Morph());
  EXPECT_EQ(redsAt(2500), (std::vector<int>{10, 10})) << "held after the morph";
  Do(ControlVerb::ClearOverrides);
  EXPECT_EQ(redsAt(2600), (std::vector<int>{10, 0}));

  // A clear while a morph waits ends it too.
  ASSERT_TRUE(Do(ControlVerb::Morph, 0, 4, double(MorphStart::NextBar)).Applied);
  Do(ControlVerb::ClearOverrides);
  EXPECT_EQ(redsAt(5000), (std::vector<int>{10, 0}));
  EXPECT_FALSE(Do(ControlVerb::Morph, 2, 4).Applied) << "no preset 2";
}

TEST_F(ShowControlTest, VerbsThatEditAWorkingPresetAreRefusedWithoutEffectAndNamedOnceEach) {
  const std::string specified = FrameAt(500);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const ControlAction refused[] = {
      {ControlVerb::LoadPreset, 1},
      {ControlVerb::Morph, 1, 4},
      {ControlVerb::Randomise},
      {ControlVerb::WholeShow, -1, 0},
      {ControlVerb::SetOscillator1, kClearRed, 2},
      {ControlVerb::SetOscillators, kClearRed, 1, 2},
      {ControlVerb::SetBase, kParamCount, 1},
      {ControlVerb::SetBase, kClearRed, kNaN},
      {ControlVerb::Jump, -1, kNaN},
  };
  for (int round = 0; round < 2; ++round) {
    for (const ControlAction& a : refused) {
      const ControlOutcome outcome = control.Apply(a);
      EXPECT_FALSE(outcome.Applied) << ControlVerbName(a.Verb);
      EXPECT_FALSE(outcome.Refusal.empty()) << ControlVerbName(a.Verb);
    }
  }
  EXPECT_FALSE(form.Overrides.Any());
  EXPECT_EQ(FrameAt(500), specified);
  // One line per verb refused, whichever value and however often.
  for (const char* verb : {"LoadPreset", "Morph", "Randomise", "WholeShow", "SetOscillator1",
                           "SetOscillators", "SetBase", "Jump"}) {
    const auto named = std::count_if(log.lines.begin(), log.lines.end(), [verb](const std::string& l) {
      return l.find(std::string(verb) + " refused in a show run") != std::string::npos;
    });
    EXPECT_EQ(named, 1) << verb;
  }
}

}  // namespace
}  // namespace rv3::testing
