// The mappings file: every kind of control and target written and read back
// alike, the data files' CR LF and comments, and each faulty line refused
// with its file, line and text.
#include "live/controls_file.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "support/scene_data.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

using midi::RelativeForm;

// Gives parameter 0 a label and a 0 to 255 range, so targets name it by that label in the file
// ("base byte clear colour red"); the other parameters keep the labels NumberedBorders gives them.
TScene1ParamBorders MappingBorders() {
  TScene1ParamBorders b = testing::NumberedBorders();
  b[0] = {"byte clear colour red", 0, 255, "clear and colours"};
  return b;
}

// Holds one mapping of each source kind and each verb. Channels here count from 0 and are written
// from 1: channel 0 becomes "ch 1" and channel 9 becomes "ch 10". Morph carries its MorphStart as
// a double in the third value. A parameter of -1 is written with no number, as in "preset" and
// "record".
std::vector<ControlMapping> EveryKind() {
  return {
      {{MidiSourceKind::Control, 0, 7}, {ControlVerb::SetBase, 0}},
      {{MidiSourceKind::ControlPair, 15, 31}, {ControlVerb::SetOscillator1, 93}},
      {{MidiSourceKind::RelativeControl, 1, 16, RelativeForm::Offset64}, {ControlVerb::SetOscillator2, 5}},
      {{MidiSourceKind::RelativeControl, 1, 17, RelativeForm::TwosComplement},
       {ControlVerb::StepBeat, -1, -2}},
      {{MidiSourceKind::Note, 9, 36}, {ControlVerb::Morph, 3, 4, double(MorphStart::NextBar)}},
      {{MidiSourceKind::Note, 9, 37}, {ControlVerb::Morph, 12, 16, double(MorphStart::NextBeat)}},
      {{MidiSourceKind::Note, 9, 38}, {ControlVerb::Tap}},
      {{MidiSourceKind::Note, 9, 39}, {ControlVerb::LoadPreset, 2}},
      {{MidiSourceKind::Program, 2}, {ControlVerb::LoadPreset, -1}},
      {{MidiSourceKind::Control, 0, 64}, {ControlVerb::Pause}},
      {{MidiSourceKind::Control, 0, 65}, {ControlVerb::WholeShow}},
      {{MidiSourceKind::Control, 0, 66}, {ControlVerb::Randomise}},
      {{MidiSourceKind::Control, 0, 67}, {ControlVerb::ClearOverrides}},
      {{MidiSourceKind::Control, 0, 68}, {ControlVerb::StepBar, -1, 1}},
      {{MidiSourceKind::Note, 9, 40}, {ControlVerb::Record, -1, -1}},  // struck again: stops
  };
}

// Compares field by field rather than whole mappings, and traces each pair by its source text so a
// failure names the mapping. The size assert stops the loop before it could index past the shorter
// vector.
void ExpectSame(const std::vector<ControlMapping>& a, const std::vector<ControlMapping>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(MidiSourceText(a[i].Source));
    EXPECT_EQ(a[i].Source, b[i].Source);
    EXPECT_EQ(a[i].Target.Verb, b[i].Target.Verb);
    EXPECT_EQ(a[i].Target.Parameter, b[i].Target.Parameter);
    EXPECT_EQ(a[i].Target.Value, b[i].Target.Value);
    EXPECT_EQ(a[i].Target.Value2, b[i].Target.Value2);
  }
}

// The text checks pin down the written form: CR LF ends, channels counted from 1, a label in place
// of a parameter index, and "-----" closing each mapping. The parse then has to give back every
// field unchanged.
TEST(ControlsFile, EveryKindReadsBackAsWritten) {
  const TScene1ParamBorders b = MappingBorders();
  const std::string text = FormatControlsFile(EveryKind(), b);
  EXPECT_NE(text.find("cc 7 ch 1\r\nbase byte clear colour red\r\n-----\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("relative cc 16 ch 2 offset64\r\noscillator 2 sing border 5\r\n"), std::string::npos);
  EXPECT_NE(text.find("note 36 ch 10\r\nmorph 3 4 bar\r\n"), std::string::npos);
  EXPECT_NE(text.find("program ch 3\r\npreset\r\n"), std::string::npos);
  EXPECT_NE(text.find("note 40 ch 10\r\nrecord\r\n"), std::string::npos);
  // Uses the same borders as the write, because labels are turned back into parameter indices
  // through them.
  ExpectSame(ParseControlsFile(text, "controls.txt", b), EveryKind());
}

// Comment lines may come before a source or a target, a source line may carry trailing spaces, and
// LF alone ends a line. "cc14 1 ch 16" reads as a ControlPair on channel 15, controller 1.
TEST(ControlsFile, ReadsCommentsBetweenLinesAndPlainLineEnds) {
  const std::string text =
      "// my controller\n"
      "cc14 1 ch 16  \n"
      "// the red of the clear colour\n"
      "base byte clear colour red\n"
      "-----\n";
  const auto m = ParseControlsFile(text, "controls.txt", MappingBorders());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].Source, (MidiSource{MidiSourceKind::ControlPair, 15, 1}));
  EXPECT_EQ(m[0].Target.Parameter, 0);
  // A file holding nothing but comments gives an empty list rather than an error.
  EXPECT_TRUE(ParseControlsFile("// nothing mapped\r\n", "controls.txt", MappingBorders()).empty());
}

// text is a whole file, line is the 1-based line the error must name, and problem is a fragment
// its message must contain.
struct Refusal {
  const char* text;
  int line;
  const char* problem;
};

TEST(ControlsFile, RefusesEachFaultWithFileLineAndText) {
  const Refusal cases[] = {
      {"ccc 7 ch 1\r\ntap\r\n-----\r\n", 1, "is not a MIDI control"},
      {"cc 128 ch 1\r\ntap\r\n-----\r\n", 1, "has controller 128, not 0 to 127"},
      {"cc14 32 ch 1\r\ntap\r\n-----\r\n", 1, "has controller 32, not 0 to 31"},
      {"cc 7 ch 17\r\ntap\r\n-----\r\n", 1, "has channel 17, not 1 to 16"},
      {"cc 7 ch 0\r\ntap\r\n-----\r\n", 1, "has channel 0, not 1 to 16"},
      {"cc 7\r\ntap\r\n-----\r\n", 1, "is not a MIDI control"},
      {"cc 7 ch 1 extra\r\ntap\r\n-----\r\n", 1, "is not a MIDI control"},
      {"relative cc 7 ch 1 binary\r\ntap\r\n-----\r\n", 1, "has no encoder form twos or offset64"},
      {"note -1 ch 1\r\ntap\r\n-----\r\n", 1, "has note -1, not 0 to 127"},
      {"cc 7 ch 1\r\nbase no such label\r\n-----\r\n", 2, "names no parameter of the borders file"},
      {"cc 7 ch 1\r\nmorph 3 0 bar\r\n-----\r\n", 2, "has beats 0, not 1 to 64"},
      {"cc 7 ch 1\r\nmorph 3 4 now\r\n-----\r\n", 2, "starts a morph on neither the next beat nor bar"},
      {"cc 7 ch 1\r\npreset 1000\r\n-----\r\n", 2, "has preset 1000, not 0 to 999"},
      {"cc 7 ch 1\r\nexplode\r\n-----\r\n", 2, "is not a target"},
      {"cc 7 ch 1\r\ntap\r\n", 3, "is not the end of a mapping (-----)"},
      {"cc 7 ch 1\r\ntap\r\ntap\r\n", 3, "is not the end of a mapping (-----)"},
      {"cc 7 ch 1\r\n", 2, "is not a target"},
  };
  // ADD_FAILURE is reached only if the parse returns. An exception of any type other than
  // ConversionError escapes the loop and fails the test.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseControlsFile(c.text, "data/controls.txt", MappingBorders());
      ADD_FAILURE() << "read without an error";
    } catch (const ConversionError& e) {
      // The name passed in is reported exactly as given, path included.
      EXPECT_EQ(e.File, "data/controls.txt");
      EXPECT_EQ(e.Line, c.line);
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

// The vector is filled before the read so the test can show that a missing file clears it and
// still returns 0. After that, a written file has to read back whole.
TEST(ControlsFile, NoFileIsNoMappingsAndAWriteReadsBack) {
  testing::TempDir dir;
  const std::string file = (dir.path() / "controls.txt").string();
  std::vector<ControlMapping> read = EveryKind();
  EXPECT_EQ(ReadControlsFile(file, MappingBorders(), read), 0);
  EXPECT_TRUE(read.empty());
  ASSERT_EQ(WriteControlsFile(file, EveryKind(), MappingBorders()), 0);
  ASSERT_EQ(ReadControlsFile(file, MappingBorders(), read), 0);
  ExpectSame(read, EveryKind());
}

}  // namespace
}  // namespace rv3
