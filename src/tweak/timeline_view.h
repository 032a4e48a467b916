// The timeline's geometry: where a running time lies on the panel's width and
// back, zooming around the pointer, panning, the whole show fitted at first;
// the lanes that keep overlapping entries apart, and which entry (body or
// end) lies under the pointer. No drawing here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/scene_types.h"

namespace rv3 {

// The closest zoom, in milliseconds a pixel (20 pixels a millisecond).
inline constexpr double kMinMsPerPixel = 0.05;

struct TimelineView {
  double StartMs = 0;     // the time at pixel 0
  double MsPerPixel = 1;  // > 0
  double Width = 1;       // pixels

  double ToPixel(double ms) const { return (ms - StartMs) / MsPerPixel; }
  double ToTime(double pixel) const { return StartMs + pixel * MsPerPixel; }
  double EndMs() const { return ToTime(Width); }
};

// The whole show, 0 to `lengthMs`, across `width` pixels.
TimelineView FitWhole(uint32_t lengthMs, double width);
// Zoomed in by `steps` wheel steps (out when negative) with the time under
// `pixel` kept there; never closer than kMinMsPerPixel nor wider than the
// whole show.
TimelineView ZoomAround(const TimelineView& view, double pixel, double steps, uint32_t lengthMs);
// Moved by `pixels` (positive: later times come into view), kept inside the
// show.
TimelineView Pan(const TimelineView& view, double pixels, uint32_t lengthMs);
// The same zoom over a new width (the panel was resized), kept inside the show.
TimelineView Resized(const TimelineView& view, double width, uint32_t lengthMs);

// The lane of every entry (by position in `entries`): entries whose windows
// overlap (both ends included) never share a lane; each takes the lowest lane
// free at its start, earlier starts first.
std::vector<int> AssignLanes(const std::vector<TScene1SeqEntry>& entries);

enum class EntryPart { None, Body, Start, End };

struct EntryHit {
  int Entry = -1;
  EntryPart Part = EntryPart::None;
};

// The entry of `lane` under the horizontal pixel `x`: one of its ends when `x`
// is within `grabPixels` of it, its body between them. A short bar keeps a
// middle third for its body. Where grab zones of neighbours meet, the nearer
// end wins.
EntryHit HitEntry(const std::vector<TScene1SeqEntry>& entries, const std::vector<int>& lanes,
                  const TimelineView& view, double x, int lane, double grabPixels);

}  // namespace rv3
