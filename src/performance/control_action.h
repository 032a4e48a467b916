// One performer's action, whatever sent it (an OSC message, a MIDI control,
// a key): a verb with absolute values. The inputs turn their messages into
// these; LiveControl (live_control.h) applies them. Reading the inputs and
// mapping controls to actions are left to the input layers.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>

namespace rv3 {

enum class ControlVerb {
  SetBase,         // Parameter, Value: its base value in its own units
  SetOscillator1,  // Parameter, Value: the oscillator's first value
  SetOscillator2,  // Parameter, Value: the oscillator's second value
  SetOscillators,  // Parameter, Value, Value2: both oscillator values at once
  LoadPreset,      // Parameter: preset number, loaded into the working preset
  Morph,           // Parameter: preset number; Value: beats (see MorphStart below)
  Jump,            // Value: running time in ms
  Pause,           // Value: non-zero pauses, zero runs
  Loop,            // Value, Value2: loop start and end in ms; 0 0 clears
  Tempo,           // Value: bpm; Value2: where a beat falls, in ms of running time
  Tap,             // a tap of the tempo
  StepBeat,        // Value: beats forward (negative: back)
  StepBar,         // Value: bars forward (negative: back)
  Randomise,       // the randomiser's "rand"
  ClearOverrides,  // every live override let go (a show run); Parameter 0 or more: that one's alone
  WholeShow,       // Value: non-zero plays the whole show, zero the working preset alone
  Record,          // Value: positive starts recording the performance, zero stops, negative toggles
};

// Where a morph begins: Value2 of a Morph action.
enum class MorphStart { NextBeat = 0, NextBar = 1 };

// Absolute values: a parameter's own units, ms, bpm, beats.
struct ControlAction {
  ControlVerb Verb;
  int Parameter = -1;
  double Value = 0.0;
  double Value2 = 0.0;
};

// Both values are finite: NaN and infinities are refused by every control.
inline bool HasFiniteValues(const ControlAction& a) {
  return std::isfinite(a.Value) && std::isfinite(a.Value2);
}

// The verb's name as the inputs and the log write it ("SetBase", "Morph", ...).
std::string_view ControlVerbName(ControlVerb verb);
std::optional<ControlVerb> ControlVerbNamed(std::string_view name);

}  // namespace rv3
