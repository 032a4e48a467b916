// The timeline's keys and modifiers as the tweak session takes them, apart
// from any window system: which editor action a key asks for, and which
// snapping a drag uses under the held modifiers. The window translates its
// own key events into these.
#pragma once

#include "tweak/timeline_beats.h"

namespace rv3 {

enum class TimelineKey { Space, Left, Right, LeftBracket, RightBracket, Backspace, S, F, Insert, D, Delete };

struct TimelineModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

enum class TimelineAction {
  None,
  TogglePause,
  Step,
  SetLoopStartHere,
  SetLoopEndHere,
  ClearLoop,
  Save,
  FitWhole,
  AddEntry,
  DuplicateEntry,
  DeleteEntry
};

struct TimelineKeyCommand {
  TimelineAction Action = TimelineAction::None;
  StepUnit Unit = StepUnit::Frame;  // for Step
  int Direction = 0;                // for Step: -1 earlier, +1 later
};

// Space pauses; the arrows step a frame (a beat with Shift, a bar with Ctrl);
// [ and ] set the loop's ends at the play head, Backspace clears the loop;
// Ctrl+S saves the sequence; F fits the whole show; Insert adds an entry at
// the play head (snapped as a drag is), Ctrl+D duplicates the edited entry,
// Delete deletes it. None: the key is not the
// timeline's.
TimelineKeyCommand TimelineKeyAction(TimelineKey key, TimelineModifiers modifiers);

// A drag snaps to beats by default, to bars with Shift, and not at all with Alt.
SnapMode DragSnapMode(TimelineModifiers modifiers);

}  // namespace rv3
