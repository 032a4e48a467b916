// The timeline's logic apart from drawing: time and pixels at several zooms,
// zoom and pan, lanes, hit testing (entries and the recording's marks),
// snapping, steps, loop wrapping and what each drag gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tweak_transport.h"
#include "tweak/timeline_beats.h"
#include "tweak/timeline_drag.h"
#include "tweak/timeline_lane.h"
#include "tweak/timeline_layout.h"
#include "tweak/timeline_view.h"

namespace rv3 {
namespace {

// Builds an entry with preset 1 and time factor 1 besides its window, so the drag tests can check
// that those fields come through unchanged.
TScene1SeqEntry Window(uint32_t start, uint32_t end) {
  TScene1SeqEntry e;
  e.PresetIndex = 1;
  e.WindowStart = start;
  e.WindowEnd = end;
  e.TimeFactor = 1;
  return e;
}

// 120 beats a minute (500 ms a beat), first beat at 100 ms, bars of four
// beginning on beat 1 (600 ms, 2600 ms, ...).
TimelineBeats Grid120() {
  // Beat n lies at 100 + 500n ms. With BarStartBeat 1 and four beats a bar, beats -3, 1, 5 and so
  // on start bars.
  TimelineBeats b;
  b.Grid.bpm = 120;
  b.Grid.firstBeatMs = 100;
  b.Grid.found = true;
  b.BeatsPerBar = 4;
  b.BarStartBeat = 1;
  return b;
}

TEST(TimelineViewTest, TimeAndPixelAgreeAtEveryZoom) {
  struct Case {
    TimelineView view;
    double ms, pixel;
  };
  // Views are {StartMs, MsPerPixel, Width}, and a pixel is (ms - StartMs) / MsPerPixel. So 45050 /
  // 100 = 450.5, and (12346 - 12345.5) / 0.05 = 10. (29000 - 30000) / 10 = -100 lies left of the
  // view and is not clamped.
  const Case cases[] = {
      {{0, 100, 900}, 0, 0},
      {{0, 100, 900}, 90000, 900},
      {{0, 100, 900}, 45050, 450.5},
      {{30000, 10, 1280}, 30000, 0},
      {{30000, 10, 1280}, 31280, 128},
      {{30000, 10, 1280}, 29000, -100},
      {{12345.5, 0.05, 600}, 12346, 10},
      {{12345.5, 0.05, 600}, 12375.5, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view.MsPerPixel) + " ms/px at " + std::to_string(c.ms));
    EXPECT_NEAR(c.view.ToPixel(c.ms), c.pixel, 1e-9);
    EXPECT_NEAR(c.view.ToTime(c.pixel), c.ms, 1e-9);
  }
}

TEST(TimelineViewTest, FitShowsTheWholeShowAndZoomKeepsTheTimeUnderThePointer) {
  // FitWhole(90000, 900) gives 100 ms a pixel from 0.
  const TimelineView whole = FitWhole(90000, 900);
  EXPECT_DOUBLE_EQ(whole.StartMs, 0);
  EXPECT_DOUBLE_EQ(whole.EndMs(), 90000);

  // Three steps in around pixel 300 keep the time under that pixel, 30000 ms, where it was.
  const TimelineView in = ZoomAround(whole, 300, 3, 90000);
  EXPECT_LT(in.MsPerPixel, whole.MsPerPixel);
  EXPECT_NEAR(in.ToTime(300), whole.ToTime(300), 1e-6);

  // Out again past the whole show stops there; in stops at the closest zoom.
  EXPECT_DOUBLE_EQ(ZoomAround(in, 300, -40, 90000).MsPerPixel, whole.MsPerPixel);
  EXPECT_DOUBLE_EQ(ZoomAround(in, 300, -40, 90000).StartMs, 0);
  EXPECT_DOUBLE_EQ(ZoomAround(whole, 0, 200, 90000).MsPerPixel, kMinMsPerPixel);
}

// Pan's amount is in pixels: 100 pixels at 10 ms is 1000 ms, so a start of 10000 becomes 11000.
// Too far left clamps the start at 0, and too far right clamps the end at 90000. Widening the view
// to 2000 pixels keeps the end at the show's end by moving the start back.
TEST(TimelineViewTest, PanStaysInsideTheShow) {
  const TimelineView view{10000, 10, 1000};  // 10 s to 20 s of a 90 s show
  EXPECT_DOUBLE_EQ(Pan(view, 100, 90000).StartMs, 11000);
  EXPECT_DOUBLE_EQ(Pan(view, -5000, 90000).StartMs, 0);
  EXPECT_DOUBLE_EQ(Pan(view, 1e6, 90000).EndMs(), 90000);
  EXPECT_DOUBLE_EQ(Resized(Pan(view, 1e6, 90000), 2000, 90000).EndMs(), 90000);
}

// Windows include both ends, so 11250 ending one entry and starting another counts as an overlap.
// The expected lanes match putting each entry, in order, into the lowest lane with no overlapping
// entry. 11250–15000 clashes in lanes 0 and 1 and takes lane 2, 0–100 clashes only in lane 0, and
// 20000–20000 clashes with 15001–20000 in lane 0.
TEST(TimelineLanesTest, OverlappingEntriesNeverShareALane) {
  const std::vector<TScene1SeqEntry> entries = {
      Window(0, 15000),     Window(3750, 11250), Window(11250, 15000),  // 11250 is in both: overlap
      Window(15001, 20000), Window(0, 100),      Window(20000, 20000),
  };
  const std::vector<int> lanes = AssignLanes(entries);
  EXPECT_EQ(lanes, (std::vector<int>{0, 1, 2, 0, 1, 1}));
  // Whatever AssignLanes returns, no two entries in one lane may overlap.
  for (size_t a = 0; a < entries.size(); ++a)
    for (size_t b = a + 1; b < entries.size(); ++b)
      if (lanes[a] == lanes[b]) {
        EXPECT_TRUE(entries[a].WindowEnd < entries[b].WindowStart ||
                    entries[b].WindowEnd < entries[a].WindowStart)
            << a << " and " << b;
      }
}

TEST(TimelineHitTest, BodyAndEndsUnderThePointer) {
  // 10 ms a pixel: entry 0 spans pixels 100 to 300, entry 1 pixels 304 to
  // 310 (short), entry 2 in lane 1.
  const std::vector<TScene1SeqEntry> entries = {Window(1000, 3000), Window(3040, 3100), Window(1000, 2000)};
  const std::vector<int> lanes = {0, 0, 1};
  const TimelineView view{0, 10, 800};
  struct Case {
    double x;
    int lane;
    int entry;
    EntryPart part;
  };
  // The margin is 5 pixels: 96 and 104 lie within it of entry 0's start at 100, and 94 does not.
  // Between the entries the nearer edge wins, so 301 goes to entry 0's end at 300 and 303 to entry
  // 1's start at 304. Entry 1 is only 6 pixels wide, yet 307 in its middle still reads as Body.
  // Lane 2 has no entries.
  const Case cases[] = {
      {200, 0, 0, EntryPart::Body}, {96, 0, 0, EntryPart::Start},  {104, 0, 0, EntryPart::Start},
      {299, 0, 0, EntryPart::End},  {94, 0, -1, EntryPart::None},  {307, 0, 1, EntryPart::Body},
      {301, 0, 0, EntryPart::End},  {303, 0, 1, EntryPart::Start}, {312, 0, 1, EntryPart::End},
      {150, 1, 2, EntryPart::Body}, {250, 1, -1, EntryPart::None}, {150, 2, -1, EntryPart::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " lane " + std::to_string(c.lane));
    const EntryHit hit = HitEntry(entries, lanes, view, c.x, c.lane, 5);
    EXPECT_EQ(hit.Entry, c.entry);
    EXPECT_EQ(hit.Part, c.part);
  }
}

TEST(TimelineHitTest, TheNearestMarkOfTheRecordingsLane) {
  // 10 ms a pixel: marks at pixels 100, 110, 110 and 300.
  const std::vector<LaneMark> marks = {{1000, "a", {}}, {1100, "b", {}}, {1100, "c", {}}, {3000, "d", {}}};
  const TimelineView view{0, 10, 800};
  struct Case {
    double x;
    int mark;
  };
  // Marks within 5 pixels count. 104 is 4 from mark 0 and 6 from 110, so it gives 0. 106 is 4 from
  // 110, where marks 1 and 2 sit together, and gives 2, the later one. 94 and 306 are 6 away and
  // hit nothing.
  const Case cases[] = {
      {100, 0}, {104, 0}, {106, 2},  // the nearer wins; of two at one place, the later
      {95, 0},  {94, -1}, {305, 3}, {306, -1}, {200, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x));
    EXPECT_EQ(LaneMarkAt(marks, view, c.x, 5), c.mark);
  }
  EXPECT_EQ(LaneMarkAt({}, view, 100, 5), -1);
  // Through the panel's layout: only inside the recording's lane.
  const TimelineLayout layout = LayoutTimeline(20, 50, 800, 150, kTimelineRecordedHeight);
  const double inside = layout.Recorded.top + 1, above = layout.Recorded.top - 1;
  EXPECT_EQ(MarkAtPointer(layout, marks, view, 20 + 300, inside), 3);
  EXPECT_EQ(MarkAtPointer(layout, marks, view, 20 + 300, above), -1);
  EXPECT_EQ(layout.Recorded.top + layout.Recorded.height, 50 + 150);
}

TEST(TimelineLabelTest, AShortEntryShowsItsPresetNumberWhole) {
  // Text 7 pixels a character; "3: scene12" is 70 wide and needs 76.
  const auto width = [](const std::string& text) { return 7.0f * float(text.size()); };
  struct Case {
    int entry, preset;
    float room;
    const char* text;
    bool clipped;
  };
  // A label keeps its full text, clipped to the entry, when the room is at least the text's width
  // plus 6. Below that only the preset number shows, and it is never clipped, even in 1 pixel.
  const Case cases[] = {
      {3, 12, 200, "3: scene12", true}, {3, 12, 76, "3: scene12", true}, {3, 12, 75, "12", false},
      {3, 12, 8, "12", false},          {0, 255, 3, "255", false},       {140, 7, 1, "7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("preset " + std::to_string(c.preset) + " in " + std::to_string(c.room) + " pixels");
    const EntryLabel label = EntryLabelFor(c.entry, c.preset, c.room, width);
    EXPECT_EQ(label.Text, c.text);
    EXPECT_EQ(label.ClipToEntry, c.clipped) << "a number cut at the entry's end loses its digits";
  }
}

TEST(TimelineBeatsTest, SnapsToBeatsBarsOrTheMillisecond) {
  TimelineBeats unknown;
  struct Case {
    double ms;
    SnapMode mode;
    bool tempo;
    uint32_t snapped;
  };
  // Beats lie at 100 + 500n. 849 is 249 ms after 600 and 251 before 1100, so it snaps to 600, and
  // 851 snaps to 1100. 40 snaps to the beat at 100, while -300 comes out as 0, not 100. Bars lie
  // at 600 and 2600, so 1500 snaps back and 1700 snaps on. Free rounds to the millisecond, and
  // without a tempo every mode does.
  const Case cases[] = {
      {849, SnapMode::Beat, true, 600},   {851, SnapMode::Beat, true, 1100},
      {40, SnapMode::Beat, true, 100},    {-300, SnapMode::Beat, true, 0},
      {1500, SnapMode::Bar, true, 600},   {1700, SnapMode::Bar, true, 2600},
      {851.4, SnapMode::Free, true, 851}, {851.6, SnapMode::Beat, false, 852},
      {1700, SnapMode::Bar, false, 1700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + " mode " + std::to_string(int(c.mode)) + (c.tempo ? " tempo" : ""));
    EXPECT_EQ(SnapTime(c.ms, c.tempo ? Grid120() : unknown, c.mode), c.snapped);
  }
  EXPECT_TRUE(BeatStartsBar(Grid120(), 1));
  EXPECT_TRUE(BeatStartsBar(Grid120(), -3));
  EXPECT_FALSE(BeatStartsBar(Grid120(), 0));
  // Beat 0 is at 100 ms, so 99 lies just before it and gives beat -1. 600 is exactly beat 1, which
  // counts as at-or-before.
  EXPECT_EQ(BeatAtOrBefore(Grid120(), 99), -1);
  EXPECT_EQ(BeatAtOrBefore(Grid120(), 600), 1);
}

TEST(TimelineBeatsTest, StepsOneFrameBeatOrBarEitherWay) {
  TimelineBeats unknown;
  struct Case {
    uint32_t now;
    StepUnit unit;
    int direction;
    bool tempo;
    uint32_t next;
  };
  // Frame steps land on 100, 117 and 133. From 117 a step gives 133, not 117 + 17, so a step goes
  // to the next point of a frame grid counted from 0 rather than adding a fixed length. A beat
  // back from 601 goes to 600, the beat just passed, and a beat on from 700 goes to 1100. A bar on
  // from 89900 would be 90600 and is clamped to the show's 90000. Without a tempo, steps still
  // move: 1500 to 2000 by a beat, 4000 to 8000 by a bar, and 1500 back to 0.
  const Case cases[] = {
      {100, StepUnit::Frame, 1, true, 117},   {117, StepUnit::Frame, 1, true, 133},
      {117, StepUnit::Frame, -1, true, 100},  {0, StepUnit::Frame, -1, true, 0},
      {600, StepUnit::Beat, 1, true, 1100},   {600, StepUnit::Beat, -1, true, 100},
      {601, StepUnit::Beat, -1, true, 600},   {700, StepUnit::Beat, 1, true, 1100},
      {600, StepUnit::Bar, 1, true, 2600},    {2000, StepUnit::Bar, -1, true, 600},
      {89900, StepUnit::Bar, 1, true, 90000}, {1500, StepUnit::Beat, 1, false, 2000},
      {1500, StepUnit::Bar, -1, false, 0},    {4000, StepUnit::Bar, 1, false, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now) + " unit " + std::to_string(int(c.unit)) + " dir " +
                 std::to_string(c.direction) + (c.tempo ? " tempo" : ""));
    EXPECT_EQ(StepTime(c.now, c.unit, c.direction, c.tempo ? Grid120() : unknown, 90000), c.next);
  }
}

TEST(TimelineLoopTest, RunningTimeWrapsInsideTheLoop) {
  TweakView view;
  EXPECT_EQ(WrapIntoLoop(5000, view), 5000u);  // no loop
  // SetLoopBetween takes the two ends in either order and stores the earlier one as LoopStart.
  SetLoopBetween(view, 4000, 2000);
  EXPECT_EQ(view.LoopStart, 2000u);
  EXPECT_EQ(view.LoopEnd, 4000u);
  // Times before the loop pass through. At LoopEnd or past it, the time wraps by the loop's
  // length: 4500 gives 2000 + 2500 mod 2000 = 2500, and 8100 gives 2000 + 6100 mod 2000 = 2100.
  const std::pair<uint32_t, uint32_t> cases[] = {{1000, 1000}, {2000, 2000}, {3999, 3999},
                                                 {4000, 2000}, {4500, 2500}, {8100, 2100}};
  for (const auto& [time, wrapped] : cases) EXPECT_EQ(WrapIntoLoop(time, view), wrapped) << time;
  // Equal ends make an empty loop, so looping is off.
  SetLoopBetween(view, 3000, 3000);
  EXPECT_FALSE(view.Looping());
}

TEST(TimelineDragTest, EachMarkDragGivesItsTime) {
  const TimelineBeats beats = Grid120();
  struct Case {
    std::string what;
    uint32_t original;
    double pointerFrom, pointerTo;
    SnapMode mode;
    uint32_t ms;
  };
  // The mark moves by the pointer's travel and then snaps. +300 puts 1030 at 1330, nearest beat
  // 1100. +1900 gives 2930, nearest bar 2600. +13.4 gives 1043.4, rounded to 1043. With no travel
  // the mark stays off the grid at 1030, and the result is clamped to 0 and the show's 90000.
  const Case cases[] = {
      {"unmoved stays off the grid", 1030, 5000, 5000, SnapMode::Beat, 1030},
      {"to a beat", 1030, 5000, 5300, SnapMode::Beat, 1100},
      {"to a bar", 1030, 5000, 6900, SnapMode::Bar, 2600},
      {"freely", 1030, 5000, 5013.4, SnapMode::Free, 1043},
      {"not before 0", 1030, 5000, 0, SnapMode::Free, 0},
      {"not past the show's end", 1030, 5000, 1e6, SnapMode::Beat, 90000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MarkDrag drag{0, c.original, c.pointerFrom, c.original};
    EXPECT_EQ(DraggedMarkMs(drag, c.pointerTo, beats, c.mode, 90000), c.ms);
  }
}

TEST(TimelineDragTest, EachDragGivesItsWindow) {
  const TimelineBeats beats = Grid120();
  struct Case {
    std::string what;
    EntryPart part;
    TScene1SeqEntry original;
    double pointerFrom, pointerTo;
    SnapMode mode;
    uint32_t start, end;
  };
  // A body drag snaps the new start and keeps the length. +130 gives 1130, snapped to 1100, so the
  // end is 3100. +1900 gives 2900, snapped to the bar at 2600, so the end is 4600. At the limits
  // the length holds: 0–2000 and 88000–90000. A dragged start stays at least 1 ms before the end,
  // and a dragged end 1 ms after the start. An end already past the show's 90000 is not pulled
  // back to it; dragged further out, it stays at 95000.
  const Case cases[] = {
      {"body to a beat", EntryPart::Body, Window(1000, 3000), 2000, 2130, SnapMode::Beat, 1100, 3100},
      {"body to a bar", EntryPart::Body, Window(1000, 3000), 2000, 3900, SnapMode::Bar, 2600, 4600},
      {"body freely", EntryPart::Body, Window(1000, 3000), 2000, 2013.4, SnapMode::Free, 1013, 3013},
      {"body stops at 0", EntryPart::Body, Window(1000, 3000), 2000, -5000, SnapMode::Beat, 0, 2000},
      {"body stops at the end", EntryPart::Body, Window(1000, 3000), 2000, 1e6, SnapMode::Free, 88000, 90000},
      {"start on a beat", EntryPart::Start, Window(1000, 3000), 1000, 1580, SnapMode::Beat, 1600, 3000},
      {"start stays before the end", EntryPart::Start, Window(1000, 3000), 1000, 9000, SnapMode::Beat, 2999,
       3000},
      {"end on a bar", EntryPart::End, Window(1000, 3000), 3000, 5000, SnapMode::Bar, 1000, 4600},
      {"end stays after the start", EntryPart::End, Window(1000, 3000), 3000, 0, SnapMode::Beat, 1000, 1001},
      {"end stops at the show's end", EntryPart::End, Window(1000, 3000), 3000, 99999, SnapMode::Free, 1000,
       90000},
      {"an end past the show may stay", EntryPart::End, Window(1000, 95000), 95000, 96000, SnapMode::Free,
       1000, 95000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EntryDrag drag{0, c.part, c.original, c.pointerFrom};
    const TScene1SeqEntry e = DraggedEntry(drag, c.pointerTo, beats, c.mode, 90000);
    EXPECT_EQ(e.WindowStart, c.start);
    EXPECT_EQ(e.WindowEnd, c.end);
    EXPECT_EQ(e.PresetIndex, c.original.PresetIndex);  // the other fields stay
    EXPECT_EQ(e.TimeFactor, c.original.TimeFactor);
  }
}

}  // namespace
}  // namespace rv3
