// Time and pixels, zoom and pan, lanes and hit testing of the timeline.
#include "tweak/timeline_view.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rv3 {

namespace {

// Each wheel step divides or multiplies ms per pixel by 1.25.
constexpr double kZoomPerStep = 1.25;

double WholeMsPerPixel(uint32_t lengthMs, double width) {
  // The scale that shows the whole show, never finer than kMinMsPerPixel. A length of 0 counts as
  // 1 ms and a width below 1 as 1 pixel; 60000 ms across 600 pixels gives 100.
  return std::max(kMinMsPerPixel, std::max<double>(lengthMs, 1) / std::max(width, 1.0));
}

TimelineView KeptInside(TimelineView view, uint32_t lengthMs) {
  // The zoom is kept between the finest scale and the whole show. The start is kept so the view
  // does not run past the end; when the view spans more than the show, the start is 0.
  view.MsPerPixel = std::clamp(view.MsPerPixel, kMinMsPerPixel, WholeMsPerPixel(lengthMs, view.Width));
  const double span = view.Width * view.MsPerPixel;
  view.StartMs = std::clamp(view.StartMs, 0.0, std::max(0.0, double(lengthMs) - span));
  return view;
}

}  // namespace

TimelineView FitWhole(uint32_t lengthMs, double width) {
  TimelineView view;
  view.Width = std::max(width, 1.0);
  view.MsPerPixel = WholeMsPerPixel(lengthMs, view.Width);
  return view;
}

TimelineView ZoomAround(const TimelineView& view, double pixel, double steps, uint32_t lengthMs) {
  const double anchor = view.ToTime(pixel);
  TimelineView zoomed = view;
  zoomed.MsPerPixel = std::clamp(view.MsPerPixel / std::pow(kZoomPerStep, steps), kMinMsPerPixel,
                                 WholeMsPerPixel(lengthMs, view.Width));
  // The time under the pointer stays under it. At 100 ms/px with a start of 0 and a pixel of 200,
  // the anchor is 20000; one step gives 80 ms/px and a start of 20000 - 16000 = 4000.
  zoomed.StartMs = anchor - pixel * zoomed.MsPerPixel;
  return KeptInside(zoomed, lengthMs);
}

TimelineView Pan(const TimelineView& view, double pixels, uint32_t lengthMs) {
  TimelineView moved = view;
  // The pixels are converted at the current scale before the view is kept inside the show.
  moved.StartMs += pixels * view.MsPerPixel;
  return KeptInside(moved, lengthMs);
}

TimelineView Resized(const TimelineView& view, double width, uint32_t lengthMs) {
  TimelineView resized = view;
  // The scale is kept, so a new width shows more or less time past the right edge.
  resized.Width = std::max(width, 1.0);
  return KeptInside(resized, lengthMs);
}

std::vector<int> AssignLanes(const std::vector<TScene1SeqEntry>& entries) {
  std::vector<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  // Entries are placed in order of start; the stable sort keeps file order for equal starts, so
  // each entry takes the first lane that is free by then.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return entries[a].WindowStart < entries[b].WindowStart; });
  std::vector<int> lanes(entries.size(), 0);
  std::vector<int64_t> laneEnds;  // the last time taken in each lane
  for (int i : order) {
    const TScene1SeqEntry& e = entries[i];
    const int64_t end = std::max(e.WindowStart, e.WindowEnd);
    int lane = 0;
    while (lane < int(laneEnds.size()) && laneEnds[lane] >= int64_t(e.WindowStart)) ++lane;
    if (lane == int(laneEnds.size())) laneEnds.push_back(end);
    // This also covers a newly pushed lane, which already holds end.
    laneEnds[lane] = end;
    lanes[i] = lane;
  }
  return lanes;
}

EntryHit HitEntry(const std::vector<TScene1SeqEntry>& entries, const std::vector<int>& lanes,
                  const TimelineView& view, double x, int lane, double grabPixels) {
  EntryHit best;
  // Starting just past grabPixels lets any end within reach become the best.
  double bestDistance = grabPixels + 1;
  for (int i = 0; i < int(entries.size()) && i < int(lanes.size()); ++i) {
    if (lanes[i] != lane) continue;
    const double left = view.ToPixel(entries[i].WindowStart);
    const double right = view.ToPixel(entries[i].WindowEnd);
    if (x < left - grabPixels || x > right + grabPixels) continue;
    // A 9-pixel bar with a grab of 5 gives inner 3, so its body is the middle 3 pixels. A body hit
    // returns at once, ahead of any end.
    const double inner = std::min(grabPixels, (right - left) / 3);  // a short bar keeps a middle third
    if (x >= left + inner && x <= right - inner) return {i, EntryPart::Body};
    const double toStart = std::abs(x - left), toEnd = std::abs(x - right);
    // A tie between the two ends goes to the start.
    const bool startSide = toStart <= toEnd;
    const double distance = startSide ? toStart : toEnd;
    // Across the lane's entries the nearest end wins; at equal distance the earlier entry in the
    // file is kept.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {i, startSide ? EntryPart::Start : EntryPart::End};
    }
  }
  return best;
}

}  // namespace rv3
