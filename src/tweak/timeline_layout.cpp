// The panel's parts, and the pointer's place read against them.
#include "tweak/timeline_layout.h"

#include <algorithm>
#include <cmath>

namespace rv3 {

// The parts are stacked top to bottom, and the lanes take what is left, at least one pixel. With
// height 200 and recordedHeight 20, the lanes get 200 - 22 - 52 - 20 = 106 pixels.
TimelineLayout LayoutTimeline(float left, float top, float width, float height, float recordedHeight) {
  TimelineLayout layout;
  layout.Ruler = {left, top, width, kTimelineRulerHeight};
  layout.Wave = {left, top + kTimelineRulerHeight, width, kTimelineWaveHeight};
  layout.Lanes = {left, layout.Wave.top + kTimelineWaveHeight, width,
                  std::max(1.0f, height - kTimelineRulerHeight - kTimelineWaveHeight - recordedHeight)};
  layout.Recorded = {left, layout.Lanes.top + layout.Lanes.height, width, recordedHeight};
  return layout;
}

int MarkAtPointer(const TimelineLayout& layout, const std::vector<LaneMark>& marks, const TimelineView& view,
                  double x, double y) {
  const TimelineArea& area = layout.Recorded;
  // A recording's lane of zero height never matches, since no y is both at least top and below
  // top.
  if (y < area.top || y >= area.top + area.height) return -1;
  return LaneMarkAt(marks, view, x - area.left, kTimelineGrabPixels);
}

float LaneHeight(const TimelineLayout& layout, int laneCount) {
  // Lane heights are capped at both ends. With 106 pixels, 3 lanes give 35.3, which is capped to
  // 20, and 40 lanes give 2.65, which is raised to 4. A count of 0 is treated as 1.
  return std::clamp(layout.Lanes.height / std::max(1, laneCount), kTimelineMinLaneHeight,
                    kTimelineMaxLaneHeight);
}

double PointerTime(const TimelineLayout& layout, const TimelineView& view, double x) {
  // The column is measured from the ruler's left, which LayoutTimeline also gives the lanes and
  // the recording's lane.
  return view.ToTime(x - layout.Ruler.left);
}

EntryHit EntryAtPointer(const TimelineLayout& layout, const std::vector<TScene1SeqEntry>& entries,
                        const std::vector<int>& lanes, float laneHeight, const TimelineView& view, double x,
                        double y) {
  const double laneY = y - layout.Lanes.top;
  // A point above the lanes, or a lane height of zero, gives an empty hit. A lane index past the
  // last lane finds no entry in HitEntry.
  if (laneY < 0 || laneHeight <= 0) return {};
  const int lane = int(laneY / laneHeight);
  return HitEntry(entries, lanes, view, x - layout.Lanes.left, lane, kTimelineGrabPixels);
}

EntryLabel EntryLabelFor(int entry, int preset, float room,
                         const std::function<float(const std::string&)>& textWidth) {
  constexpr float kPadding = 6;  // pixels left free beside the text
  std::string full = std::to_string(entry) + ": scene" + std::to_string(preset);
  // The full label is used when it fits with its padding; otherwise only the preset number is
  // shown, not clipped to the entry.
  if (textWidth(full) + kPadding <= room) return {std::move(full), true};
  return {std::to_string(preset), false};
}

}  // namespace rv3
