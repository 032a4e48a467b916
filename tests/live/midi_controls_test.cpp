// MIDI controls at work: soft takeover, each kind of control on its target,
// learn writing the mappings file, the file read again after an edit, and
// the tempo sources fed by the clock and by taps.
#include "live/midi_controls.h"

#include <gtest/gtest.h>

#include "support/fake_live_control.h"
#include "support/scene_data.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

using midi::MidiEvent;
using midi::MidiKind;

// These helpers build events on 0-based channels at time 0. Handle's second argument is passed
// separately from the event's own time.
MidiEvent Cc(int number, int value, int channel = 0) {
  return {MidiKind::ControlChange, channel, number, value, 0.0};
}
MidiEvent NoteOn(int note, int velocity, int channel = 0) {
  return {MidiKind::NoteOn, channel, note, velocity, 0.0};
}
MidiEvent NoteOff(int note, int channel = 0) { return {MidiKind::NoteOff, channel, note, 0, 0.0}; }

// value is where the control moved, current is the parameter's present value, and applied is
// whether Move should take the move.
struct TakeoverStep {
  double value, current;
  bool applied;
};

// The cases show the rule. A move takes over when it lands within a point of the current value, or
// when it crosses that value since the last move. Once held, it follows every move until the
// current value changes under it; then it has to meet the new value again.
TEST(SoftTakeover, HoldsOnlyOnceTheControlMeetsTheValue) {
  const struct {
    const char* name;
    std::vector<TakeoverStep> steps;
  } cases[] = {
      {"approaching from below", {{10, 100, false}, {50, 100, false}, {99, 100, true}, {120, 100, true}}},
      {"jumping past it", {{10, 100, false}, {150, 100, true}}},
      {"starting on it", {{100.5, 100, true}}},
      {"from above", {{200, 100, false}, {180, 100, false}, {90, 100, true}}},
      // held at 50, then a preset sets 200: the control lets go until it meets 200
      {"moved by someone else", {{50, 50, true}, {55, 200, false}, {190, 200, false}, {201, 200, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh SoftTakeover for each case, since it keeps its held state from one move to the next.
    SoftTakeover t;
    for (const TakeoverStep& s : c.steps) EXPECT_EQ(t.Move(s.value, s.current, 2.0), s.applied) << s.value;
  }
}

// Members start in declaration order. That order matters here: file_ needs dir_, tempo_ and
// controls_ hold references to live_, and controls_ reads borders_ and file_.
class MidiControlsTest : public ::testing::Test {
 protected:
  MidiControlsTest() {
    borders_ = testing::NumberedBorders();
    borders_[0] = {"byte clear colour red", 0, 255, "clear and colours"};
  }

  // Writes the mappings file and loads it.
  void Map(const std::vector<ControlMapping>& mappings) {
    // A return of 0 from the write and an empty string from Load both mean no fault. Load reads
    // the file just written.
    ASSERT_EQ(WriteControlsFile(file_, mappings, borders_), 0);
    ASSERT_EQ(controls_.Load(), "");
  }
  // Only valid once something has been applied; callers check for that or assert it first.
  const ControlAction& Last() const { return live_.applied.back(); }

  testing::TempDir dir_;
  std::string file_ = (dir_.path() / "controls.txt").string();
  TScene1ParamBorders borders_;
  testing::FakeLiveControl live_;
  TempoSources tempo_{live_};
  MidiControls controls_{live_, tempo_, borders_, file_};
};

// A 7-bit value spreads over the borders as value * 255 / 127. The knob at 64 gives 128,50 and at
// 127 gives 255, so it is only at 127 that it meets the parameter's 255. The takeover text writes
// numbers with a decimal comma.
TEST_F(MidiControlsTest, KnobSpreadsOverTheBordersOnceItHasMetTheValue) {
  Map({{{MidiSourceKind::Control, 0, 7}, {ControlVerb::SetBase, 0}}});
  live_.values[{ControlVerb::SetBase, 0}] = 255;
  controls_.Handle(Cc(7, 0), 0);
  controls_.Handle(Cc(7, 64), 0);
  EXPECT_TRUE(live_.applied.empty()) << "no jump from 255 to 0";
  EXPECT_EQ(controls_.States()[0].Takeover, "turn to 255,00 (at 128,50)");
  controls_.Handle(Cc(7, 127), 0);
  ASSERT_EQ(live_.applied.size(), 1u);
  EXPECT_EQ(Last().Verb, ControlVerb::SetBase);
  EXPECT_DOUBLE_EQ(Last().Value, 255.0);
  controls_.Handle(Cc(7, 0), 0);
  EXPECT_DOUBLE_EQ(Last().Value, 0.0) << "held: follows at once";
  EXPECT_EQ(controls_.States()[0].Takeover, "held");
  // Channel 1 and controller 8 are separate controls with no mapping, so neither one adds an
  // action.
  controls_.Handle(Cc(7, 0, 1), 0);
  controls_.Handle(Cc(8, 0), 0);
  EXPECT_EQ(live_.applied.size(), 2u) << "another channel or controller is another control";
}

// The high half on controller 1 and the low half on controller 33 make 64 * 128 + 100 = 8292 of
// 16383. Over borders 3 to 13 that is 3 + 10 * 8292 / 16383, about 8.06. The high half alone gives
// about 8.0003, which is within takeover of the 8.0 set here.
TEST_F(MidiControlsTest, FourteenBitPairGivesTheFineValue) {
  Map({{{MidiSourceKind::ControlPair, 0, 1}, {ControlVerb::SetOscillator1, 3}}});  // borders 3 to 13
  live_.values[{ControlVerb::SetOscillator1, 3}] = 8.0;  // where the fader's high half meets it
  controls_.Handle(Cc(1, 64), 0);
  controls_.Handle(Cc(33, 100), 0);
  ASSERT_FALSE(live_.applied.empty());
  EXPECT_NEAR(Last().Value, 3.0 + 10.0 * (64 * 128 + 100) / 16383.0, 1e-9);
  EXPECT_EQ(Last().Verb, ControlVerb::SetOscillator1);
}

// In two's complement, 2 is two steps up and 127 is one step down, and a step is 255 / 127. The
// fake keeps each applied value, so the step down goes from 100 + 2 steps to 100 + 1 step. Ten
// steps up from 254 are clamped to 255.
TEST_F(MidiControlsTest, EncoderStepsFromTheCurrentValueWithinTheBorders) {
  Map({{{MidiSourceKind::RelativeControl, 0, 16, midi::RelativeForm::TwosComplement},
        {ControlVerb::SetBase, 0}}});
  live_.values[{ControlVerb::SetBase, 0}] = 100;
  controls_.Handle(Cc(16, 2), 0);
  EXPECT_NEAR(Last().Value, 100 + 2 * 255.0 / 127, 1e-9);
  controls_.Handle(Cc(16, 127), 0);
  EXPECT_NEAR(Last().Value, 100 + 1 * 255.0 / 127, 1e-9);
  live_.values[{ControlVerb::SetBase, 0}] = 254;
  controls_.Handle(Cc(16, 10), 0);
  EXPECT_DOUBLE_EQ(Last().Value, 255.0) << "kept within the borders";
}

// A note's velocity 127 gives the top of the borders. A Morph mapping's parameter and start pass
// through unchanged. Pause is on at 1 while the note is down and off at 0 when it is released. A
// LoadPreset of -1 takes the program number in its place.
TEST_F(MidiControlsTest, NotesStrikeValuesAndFireActions) {
  Map({{{MidiSourceKind::Note, 9, 36}, {ControlVerb::SetBase, 0}},
       {{MidiSourceKind::Note, 9, 37}, {ControlVerb::Morph, 3, 4, double(MorphStart::NextBar)}},
       {{MidiSourceKind::Note, 9, 38}, {ControlVerb::Pause}},
       {{MidiSourceKind::Program, 0}, {ControlVerb::LoadPreset, -1}}});
  controls_.Handle(NoteOn(36, 127, 9), 0);
  EXPECT_DOUBLE_EQ(Last().Value, 255.0) << "velocity as the value, no takeover";
  controls_.Handle(NoteOn(37, 1, 9), 0);
  EXPECT_EQ(Last().Verb, ControlVerb::Morph);
  EXPECT_EQ(Last().Parameter, 3);
  EXPECT_EQ(Last().Value2, double(MorphStart::NextBar));
  const size_t count = live_.applied.size();
  controls_.Handle(NoteOff(37, 9), 0);
  EXPECT_EQ(live_.applied.size(), count) << "a note off fires nothing";
  controls_.Handle(NoteOn(38, 90, 9), 0);
  EXPECT_EQ(Last().Verb, ControlVerb::Pause);
  EXPECT_EQ(Last().Value, 1.0);
  controls_.Handle(NoteOff(38, 9), 0);
  EXPECT_EQ(Last().Value, 0.0) << "pause held with the note";
  controls_.Handle({MidiKind::ProgramChange, 0, 5, 0, 0.0}, 0);
  EXPECT_EQ(Last().Verb, ControlVerb::LoadPreset);
  EXPECT_EQ(Last().Parameter, 5) << "the program's number is the preset";
}

// What each control of parameter 0 does, move by move, where the show run
// lays overrides (or, in tweak mode, edits): 'S' sets the base value, 'R'
// lets the parameter go. The parameter is drawn at 100 of 0 to 255, which a
// 7-bit knob meets at 50 and a 14-bit fader at 50 and 25.
TEST_F(MidiControlsTest, AControlBackAtItsRestLetsItsParameterGo) {
  // The knob at 50 gives 50 * 255 / 127, about 100.4. The fader at 50 and 25 gives (50 * 128 + 25)
  // / 16383 * 255, about 100.0. All four controls are on channel 0.
  const MidiSource knob{MidiSourceKind::Control, 0, 7}, fader{MidiSourceKind::ControlPair, 0, 1},
      note{MidiSourceKind::Note, 0, 36},
      encoder{MidiSourceKind::RelativeControl, 0, 16, midi::RelativeForm::TwosComplement};
  const struct {
    const char* name;
    MidiSource source;
    bool showRun;
    std::vector<MidiEvent> moves;
    std::string does;
  } cases[] = {
      {"a knob takes over at its rest, then lets go back there",
       knob,
       true,
       {Cc(7, 0), Cc(7, 50), Cc(7, 70), Cc(7, 51), Cc(7, 50), Cc(7, 90)},
       "RSSRS"},
      {"a 14-bit fader rests within one 7-bit step of where it took over",
       fader,
       true,
       {Cc(1, 50), Cc(33, 25), Cc(1, 60), Cc(33, 0), Cc(1, 50)},
       "RSSR"},
      {"a note lets go on its note off", note, true, {NoteOn(36, 127), NoteOff(36), NoteOn(36, 10)}, "SRS"},
      {"an encoder has no rest", encoder, true, {Cc(16, 2), Cc(16, 126), Cc(16, 1)}, "SSS"},
      {"tweak mode: a knob's value is an edit that stays",
       knob,
       false,
       {Cc(7, 50), Cc(7, 70), Cc(7, 50)},
       "SSS"},
      {"tweak mode: a note off leaves the value", note, false, {NoteOn(36, 127), NoteOff(36)}, "S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case resets the fake, clearing its record and values. Its laysOverrides picks the show
    // run or tweak mode, and drawn sets the value each control is expected to meet.
    live_ = {};
    live_.laysOverrides = c.showRun;
    live_.drawn[0] = 100;
    live_.values[{ControlVerb::SetBase, 0}] = 100;
    Map({{c.source, {ControlVerb::SetBase, 0}}});
    for (const MidiEvent& e : c.moves) controls_.Handle(e, 0);
    std::string does;
    for (const ControlAction& a : live_.applied) {
      EXPECT_EQ(a.Parameter, 0);
      // 'R' stands for ClearOverrides; any other verb is written '?' and fails the comparison.
      does += a.Verb == ControlVerb::SetBase ? 'S' : a.Verb == ControlVerb::ClearOverrides ? 'R' : '?';
    }
    EXPECT_EQ(does, c.does);
  }
}

// Fires on rising through the middle: once between 63 and 100, and again from 20 to 80. Staying
// high or falling fires nothing, so the count is 2.
TEST_F(MidiControlsTest, ControllerFiresPassingItsMiddleUpwardsOnce) {
  Map({{{MidiSourceKind::Control, 0, 20}, {ControlVerb::Randomise}}});
  for (int v : {0, 30, 63, 64, 100, 127, 90, 20, 80}) controls_.Handle(Cc(20, v), 0);
  EXPECT_EQ(live_.applied.size(), 2u);
}

// Channel 2 here is "ch 3" in the file. The file written has to equal the formatted text of every
// mapping, not only the new one. Learning a control that is already mapped replaces its mapping
// instead of adding a second.
TEST_F(MidiControlsTest, LearnMapsTheNextControlAndWritesTheFileWhole) {
  Map({});
  controls_.Learn({ControlVerb::SetBase, 0}, LearnForm::Absolute);
  EXPECT_EQ(controls_.Notice(), "move a control for base byte clear colour red");
  controls_.Handle(Cc(74, 10, 2), 0);
  EXPECT_FALSE(controls_.Learning());
  EXPECT_TRUE(live_.applied.empty()) << "the learning move does nothing else";
  EXPECT_EQ(controls_.Notice(), "learned cc 74 ch 3 -> base byte clear colour red");
  EXPECT_EQ(dir_.Read("controls.txt"), FormatControlsFile(controls_.Mappings(), borders_));
  EXPECT_NE(dir_.Read("controls.txt").find("cc 74 ch 3\r\nbase byte clear colour red\r\n-----\r\n"),
            std::string::npos);
  // The same control learned again drives the new target only.
  controls_.Learn({ControlVerb::Tap}, LearnForm::Absolute);
  controls_.Handle(Cc(74, 10, 2), 0);
  ASSERT_EQ(controls_.Mappings().size(), 1u);
  EXPECT_EQ(controls_.Mappings()[0].Target.Verb, ControlVerb::Tap);
}

// A move on controllers 0 to 31 might be a pair's high half, so learning waits for controller +
// 32. If none has come by 10.5, after the high half at 10.0, it learns a plain 7-bit control; at
// 10.1 it is still waiting. Choosing the offset64 form learns an encoder whatever value arrives.
TEST_F(MidiControlsTest, LearnTellsPairsFromSevenBitControlsAndEncoders) {
  Map({});
  controls_.Learn({ControlVerb::SetBase, 0}, LearnForm::Absolute);
  controls_.Handle(Cc(1, 64), 0);
  EXPECT_TRUE(controls_.Learning()) << "waiting for a low half";
  controls_.Handle(Cc(33, 3), 0);
  EXPECT_EQ(controls_.Mappings().back().Source, (MidiSource{MidiSourceKind::ControlPair, 0, 1}));

  controls_.Learn({ControlVerb::SetBase, 1}, LearnForm::Absolute);
  MidiEvent high = Cc(2, 64);
  high.Time = 10.0;
  controls_.Handle(high, 0);
  controls_.Keep(10.1);
  EXPECT_TRUE(controls_.Learning());
  controls_.Keep(10.5);
  EXPECT_FALSE(controls_.Learning()) << "no low half came";
  EXPECT_EQ(controls_.Mappings().back().Source, (MidiSource{MidiSourceKind::Control, 0, 2}));

  controls_.Learn({ControlVerb::SetBase, 2}, LearnForm::RelativeOffset64);
  controls_.Handle(Cc(3, 65), 0);
  EXPECT_EQ(controls_.Mappings().back().Source,
            (MidiSource{MidiSourceKind::RelativeControl, 0, 3, midi::RelativeForm::Offset64}));
  controls_.Learn({ControlVerb::Tap}, LearnForm::Absolute);
  controls_.Handle({MidiKind::Clock, 0, 0, 0, 0.0}, 0);
  EXPECT_TRUE(controls_.Learning()) << "the clock is no control to learn";
}

// Keep rereads the file after an edit by hand. When the new text fails to parse, the old mappings
// stay and the error, with its file, line and text, shows in Notice.
TEST_F(MidiControlsTest, FileEditedByHandIsReadAgainAndAFaultKeepsTheOldMappings) {
  Map({{{MidiSourceKind::Control, 0, 7}, {ControlVerb::Tap}}});
  controls_.Keep(1.0);
  EXPECT_EQ(controls_.Mappings().size(), 1u) << "its own file is not read again";
  dir_.Write("controls.txt", "note 40 ch 1\r\nrandomise\r\n-----\r\nnote 41 ch 1\r\ntap\r\n-----\r\n");
  controls_.Keep(2.0);
  ASSERT_EQ(controls_.Mappings().size(), 2u);
  dir_.Write("controls.txt", "note 40 ch 1\r\nrandomize\r\n-----\r\n");
  controls_.Keep(3.0);
  EXPECT_EQ(controls_.Mappings().size(), 2u);
  EXPECT_NE(controls_.Notice().find("controls.txt, line 2: 'randomize' is not a target"), std::string::npos)
      << controls_.Notice();
}

// Clock ticks 500 / 24 ms apart are 24 to a beat of 500 ms, so 120 bpm. The 48 ticks after the
// choice give two more reports, one a beat; the last comes at tick 72, which is 1000 + 3 * 500.
// Stop pauses. Start jumps and then unpauses. Going back to BeatGrid reports 0 bpm.
TEST_F(MidiControlsTest, ClockDrivesTempoAndTransportOnlyWhenChosen) {
  for (int i = 0; i < 48; ++i) controls_.Handle({MidiKind::Clock, 0, 0, 0, 0.0}, 1000.0 + i * 500.0 / 24);
  EXPECT_TRUE(live_.tempi.empty()) << "the beat grid is chosen";
  tempo_.Choose(TempoSource::MidiClock);
  ASSERT_EQ(live_.tempi.size(), 1u) << "a clock already counted tells at once";
  EXPECT_NEAR(live_.tempi.back().Bpm, 120.0, 1e-6);
  for (int i = 48; i < 96; ++i) controls_.Handle({MidiKind::Clock, 0, 0, 0, 0.0}, 1000.0 + i * 500.0 / 24);
  EXPECT_EQ(live_.tempi.size(), 3u) << "once a beat";
  EXPECT_NEAR(live_.tempi.back().BeatAtMs, 1000.0 + 3 * 500.0, 1e-6);
  EXPECT_EQ(tempo_.Line(), "MIDI clock: 120,0 bpm");
  controls_.Handle({MidiKind::Stop, 0, 0, 0, 0.0}, 0);
  EXPECT_EQ(Last().Verb, ControlVerb::Pause);
  EXPECT_EQ(Last().Value, 1.0);
  controls_.Handle({MidiKind::Start, 0, 0, 0, 0.0}, 0);
  EXPECT_EQ(live_.applied[live_.applied.size() - 2].Verb, ControlVerb::Jump);
  EXPECT_EQ(Last().Value, 0.0) << "runs again";
  tempo_.Choose(TempoSource::BeatGrid);
  EXPECT_EQ(live_.tempi.back().Bpm, 0.0) << "back to the music's own grid";
}

// The fake hands each tap's tapTick to tempo_.Tap. Taps 400 ms apart give 60000 / 400 = 150 bpm.
TEST_F(MidiControlsTest, TappedNoteGoesThroughLiveControlToTheTapTempo) {
  Map({{{MidiSourceKind::Note, 0, 50}, {ControlVerb::Tap}}});
  tempo_.Choose(TempoSource::Tap);
  live_.SetTapHandler([&](uint32_t tick) { tempo_.Tap(tick); });
  for (uint32_t t : {2000u, 2400u, 2800u}) {
    live_.tapTick = t;
    controls_.Handle(NoteOn(50, 100), 0);
  }
  ASSERT_FALSE(live_.tempi.empty());
  EXPECT_NEAR(live_.tempi.back().Bpm, 150.0, 1e-6);
  EXPECT_EQ(tempo_.Line(), "tap: 150,0 bpm (3 taps)");
}

}  // namespace
}  // namespace rv3
