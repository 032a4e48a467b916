// Dragging a sequence entry on the timeline: its body moves both ends of its
// window together, an end moves alone. The moved end (the start, for the
// body) snaps to the beat grid; the window stays at least one millisecond
// long, at or after 0 and no later than the show's end (or the entry's own
// end, where it already lay past the show's end). With the pointer where the
// drag began, the entry is as it was; a moved body keeps its length exactly.
#pragma once

#include <cstdint>

#include "core/scene_types.h"
#include "tweak/timeline_beats.h"
#include "tweak/timeline_view.h"

namespace rv3 {

struct EntryDrag {
  int Entry = -1;
  EntryPart Part = EntryPart::None;
  TScene1SeqEntry Original;  // as it was when the drag began
  double GrabMs = 0;         // the pointer's time when the drag began
};

// The entry as the drag leaves it with the pointer at `pointerMs`.
TScene1SeqEntry DraggedEntry(const EntryDrag& drag, double pointerMs, const TimelineBeats& beats,
                             SnapMode mode, uint32_t lengthMs);

}  // namespace rv3
