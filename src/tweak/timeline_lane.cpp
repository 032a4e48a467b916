// Finding a mark under the pointer; the marks themselves are the lane owner's.
#include "tweak/timeline_lane.h"

#include <algorithm>
#include <cmath>

namespace rv3 {

int LaneMarkAt(const std::vector<LaneMark>& marks, const TimelineView& view, double x, double grabPixels) {
  int nearest = -1;
  // Starting at grabPixels means only marks within reach count. The <= lets a mark exactly
  // grabPixels away count, and lets a later mark at the same distance replace an earlier one.
  double nearestDistance = grabPixels;
  for (size_t i = 0; i < marks.size(); ++i) {
    const double distance = std::abs(view.ToPixel(marks[i].Ms) - x);
    if (distance <= nearestDistance) {
      nearest = int(i);
      nearestDistance = distance;
    }
  }
  return nearest;
}

uint32_t DraggedMarkMs(const MarkDrag& drag, double pointerMs, const TimelineBeats& beats, SnapMode mode,
                       uint32_t lengthMs) {
  // With the pointer exactly where the drag began, the mark keeps its time unsnapped, so a press
  // and release without a move never shifts it onto the grid.
  if (pointerMs == drag.GrabMs) return drag.OriginalMs;
  const double moved = std::clamp(double(drag.OriginalMs) + (pointerMs - drag.GrabMs), 0.0, double(lengthMs));
  // Snapping can land past the show's end, so the result is bounded again.
  return std::min(SnapTime(moved, beats, mode), lengthMs);
}

}  // namespace rv3
