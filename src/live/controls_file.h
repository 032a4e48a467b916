// The show's mappings of MIDI controls (data/controls.txt): which control
// (a controller, a 14-bit pair, an encoder, a note, a program change, on a
// channel) drives which target (a parameter's base or oscillator value by
// its label in the borders file, or an action). Plain text in the data
// files' style: CR LF lines, "//" comments, a block per mapping ending with
// "-----". Applying the mappings is midi_controls'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/scene_types.h"
#include "performance/control_action.h"
#include "platform/midi/relative_encoder.h"

namespace rv3 {

enum class MidiSourceKind {
  Control,          // cc N: 0-127 over the target's range
  ControlPair,      // cc14 N: controllers N (0-31) and N + 32, 0-16383
  RelativeControl,  // relative cc N FORM: steps of an endless encoder
  Note,             // note N: velocity as a value, or a trigger
  Program,          // program: a program change, its number as the preset
};

struct MidiSource {
  MidiSourceKind Kind = MidiSourceKind::Control;
  int Channel = 0;  // 0-15, written 1-16
  int Number = 0;   // the controller or note; unused for Program
  midi::RelativeForm Form = midi::RelativeForm::TwosComplement;
  bool operator==(const MidiSource&) const = default;
};

// SetBase, SetOscillator1 and SetOscillator2 follow the control's value over
// the parameter's borders; the other verbs are actions, fired by a note, a
// program change or a controller passing its middle, with the action's own
// values (for LoadPreset a Parameter of -1 takes the program's or note's
// number).
using ControlTarget = ControlAction;

struct ControlMapping {
  MidiSource Source;
  ControlTarget Target;
};

inline constexpr const char* kControlsFile = "data/controls.txt";

// "cc 7 ch 1", "relative cc 16 ch 2 offset64", "note 36 ch 10", "program ch 1".
std::string MidiSourceText(const MidiSource& source);
// "base byte clear colour red", "morph 3 4 bar", "tap".
std::string ControlTargetText(const ControlTarget& target, const TScene1ParamBorders& borders);
// True for the verbs that follow a control's value.
bool FollowsValue(ControlVerb verb);

std::string FormatControlsFile(const std::vector<ControlMapping>& mappings,
                               const TScene1ParamBorders& borders);
// Reads the text of `fileName`. A source or target that does not read, a
// label no parameter has, a number outside its range or a block not ended by
// "-----" throws ConversionError naming the file, the line and its text.
std::vector<ControlMapping> ParseControlsFile(std::string_view text, const std::string& fileName,
                                              const TScene1ParamBorders& borders);

// The file read whole: no file is no mappings. Returns 0 or the error code
// of the read; ConversionError passes through.
int ReadControlsFile(const std::string& file, const TScene1ParamBorders& borders,
                     std::vector<ControlMapping>& mappings);
// Written whole or not at all. Returns 0 or the error code.
int WriteControlsFile(const std::string& file, const std::vector<ControlMapping>& mappings,
                      const TScene1ParamBorders& borders);

}  // namespace rv3
