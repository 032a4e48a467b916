// Where the timeline panel's parts lie in the window, in the window's pixels:
// the ruler, the waveform below it (the music's bands in a strip at its
// foot), the entries' lanes below that and the recording's lane at the
// bottom. The
// pointer's place becomes a running time and an entry here, so that the
// panel's drawing and the session's input agree, and a test can find an
// entry on the real window from these numbers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/scene_types.h"
#include "tweak/timeline_lane.h"
#include "tweak/timeline_view.h"

namespace rv3 {

inline constexpr float kTimelineRulerHeight = 22;
// The waveform's own height, and the strip of the bands' levels under it.
inline constexpr float kTimelineWaveformHeight = 36;
inline constexpr float kTimelineBandsHeight = 16;
inline constexpr float kTimelineWaveHeight = kTimelineWaveformHeight + kTimelineBandsHeight;
inline constexpr float kTimelineMaxLaneHeight = 20;
inline constexpr float kTimelineMinLaneHeight = 4;
// The recording's lane, when there is one.
inline constexpr float kTimelineRecordedHeight = 20;
// How near an entry's end the pointer must be to take that end.
inline constexpr double kTimelineGrabPixels = 5;

struct TimelineArea {
  float left = 0, top = 0, width = 1, height = 1;
};

struct TimelineLayout {
  TimelineArea Ruler;
  TimelineArea Wave;
  TimelineArea Lanes;
  TimelineArea Recorded;  // zero high when there is no recording's lane
};

// The parts of a panel whose drawing room (below its toolbar) begins at
// (`left`, `top`) and is `width` by `height` pixels; `recordedHeight` is
// kept at the bottom for the recording's lane.
TimelineLayout LayoutTimeline(float left, float top, float width, float height, float recordedHeight = 0);

// The height of one lane when `laneCount` lanes share the lanes' area.
float LaneHeight(const TimelineLayout& layout, int laneCount);

// The running time under the pointer's window column `x`.
double PointerTime(const TimelineLayout& layout, const TimelineView& view, double x);

// The entry (and its part) under the pointer at (`x`, `y`), `lanes` and
// `laneHeight` as last drawn; none above the lanes.
EntryHit EntryAtPointer(const TimelineLayout& layout, const std::vector<TScene1SeqEntry>& entries,
                        const std::vector<int>& lanes, float laneHeight, const TimelineView& view, double x,
                        double y);

// The recording's mark under the pointer at (`x`, `y`); -1 outside the
// recording's lane or away from every mark.
int MarkAtPointer(const TimelineLayout& layout, const std::vector<LaneMark>& marks, const TimelineView& view,
                  double x, double y);

// An entry's label: "entry: scene<preset>" cut at the entry's end where it
// fits in the entry's `room` pixels (text measured by `textWidth`);
// otherwise the preset number alone, whole, even where it reaches past the
// entry's end, so that a short entry still says what it draws.
struct EntryLabel {
  std::string Text;
  bool ClipToEntry = false;
};
EntryLabel EntryLabelFor(int entry, int preset, float room,
                         const std::function<float(const std::string&)>& textWidth);

}  // namespace rv3
