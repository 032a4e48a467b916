// The tweak window's MIDI box (rv3 -d --midi): the input's state, MIDI
// learn (pick a parameter's value or an action, then move a control) and the
// mappings with their soft takeover; the tempo source is the beat box's. It
// only draws and hands the user's choices on; the logic is src/live's.
#pragma once

#include <string>

#include "core/scene_types.h"
#include "live/midi_controls.h"

namespace rv3 {

struct MidiPanelParts {
  const std::string& InputState;  // MidiInput's state line
  MidiControls& Controls;
  const TScene1ParamBorders& Borders;
};

// What the box remembers between frames: the learn's choices.
struct MidiPanelChoices {
  int Target = 0;     // index into the panel's list of targets
  int Parameter = 0;  // for a parameter's value
  int Form = 0;       // LearnForm
  int Preset = 0;     // for a preset or a morph
  int Beats = 4;      // for a morph
  bool OnBar = true;  // a morph starts on the next bar, else beat
};

void DrawMidiPanel(const MidiPanelParts& parts, MidiPanelChoices& choices);

}  // namespace rv3
