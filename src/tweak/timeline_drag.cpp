// Where a dragged entry's window goes.
#include "tweak/timeline_drag.h"

#include <algorithm>
#include <limits>

namespace rv3 {

TScene1SeqEntry DraggedEntry(const EntryDrag& drag, double pointerMs, const TimelineBeats& beats,
                             SnapMode mode, uint32_t lengthMs) {
  TScene1SeqEntry e = drag.Original;
  const int64_t start = e.WindowStart, end = std::max(e.WindowStart, e.WindowEnd);
  // The file's windows are non-negative 32-bit integers.
  const int64_t latest =
      std::min<int64_t>(std::max<int64_t>(lengthMs, end), std::numeric_limits<int32_t>::max());
  const double delta = pointerMs - drag.GrabMs;
  // A click, or a drag back to where it began, leaves the entry as it was:
  // snapping an unmoved end would shift it onto the grid.
  if (delta == 0) return e;
  switch (drag.Part) {
    case EntryPart::Body: {
      const int64_t span = end - start;
      const int64_t moved =
          std::clamp<int64_t>(SnapTime(start + delta, beats, mode), 0, std::max<int64_t>(latest - span, 0));
      e.WindowStart = uint32_t(moved);
      e.WindowEnd = uint32_t(moved + span);
      break;
    }
    case EntryPart::Start:
      e.WindowStart = uint32_t(
          std::clamp<int64_t>(SnapTime(start + delta, beats, mode), 0, std::max<int64_t>(end - 1, 0)));
      break;
    case EntryPart::End:
      e.WindowEnd = uint32_t(
          std::clamp<int64_t>(SnapTime(end + delta, beats, mode), start + 1, std::max(latest, start + 1)));
      break;
    case EntryPart::None:
      break;
  }
  return e;
}

}  // namespace rv3
