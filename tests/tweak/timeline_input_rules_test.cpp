// The timeline's input rules in tables, apart from any window: which action
// a key asks for under which modifiers, which snapping a drag takes, where the
// panel's parts lie, the running time under the pointer wherever the panel
// sits in the window, and the waveform's envelope for a view.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tweak/timeline_keys.h"
#include "tweak/timeline_layout.h"
#include "tweak/waveform_envelope.h"

namespace rv3 {
namespace {

// One row of the key table. Unit and direction are checked only for Step rows, so the other rows
// leave them as {} and 0.
struct KeyCase {
  const char* name;
  TimelineKey key;
  TimelineModifiers modifiers;
  TimelineAction action;
  StepUnit unit;
  int direction;
};
// gtest calls this overload to print a failing row, so a failure shows the row's name instead of
// its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TimelineKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TimelineKeys, MapToTheirActions) {
  const KeyCase& c = GetParam();
  // Every row checks Action; Unit and Direction are compared only when the expected action is
  // Step.
  const TimelineKeyCommand command = TimelineKeyAction(c.key, c.modifiers);
  EXPECT_EQ(command.Action, c.action);
  if (c.action == TimelineAction::Step) {
    EXPECT_EQ(command.Unit, c.unit);
    EXPECT_EQ(command.Direction, c.direction);
  }
}

// kNone sets no flag, and kShift, kCtrl and kAlt each set only the first, second or third flag.
// The snap test below prints them in that order as shift, ctrl and alt.
constexpr TimelineModifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false},
    kAlt{false, false, true};
// The last argument turns each row's name into its test's name, so names must stay unique and
// usable as identifiers. Alt leaves the arrows at a frame step, and S without Ctrl maps to None.
INSTANTIATE_TEST_SUITE_P(
    Keys, TimelineKeys,
    ::testing::Values(
        KeyCase{"SpacePauses", TimelineKey::Space, kNone, TimelineAction::TogglePause, {}, 0},
        KeyCase{"LeftStepsAFrameBack", TimelineKey::Left, kNone, TimelineAction::Step, StepUnit::Frame, -1},
        KeyCase{"RightStepsAFrameOn", TimelineKey::Right, kNone, TimelineAction::Step, StepUnit::Frame, 1},
        KeyCase{"ShiftRightStepsABeat", TimelineKey::Right, kShift, TimelineAction::Step, StepUnit::Beat, 1},
        KeyCase{"CtrlLeftStepsABar", TimelineKey::Left, kCtrl, TimelineAction::Step, StepUnit::Bar, -1},
        KeyCase{"AltRightStepsAFrame", TimelineKey::Right, kAlt, TimelineAction::Step, StepUnit::Frame, 1},
        KeyCase{"LeftBracketStartsTheLoop",
                TimelineKey::LeftBracket,
                kNone,
                TimelineAction::SetLoopStartHere,
                {},
                0},
        KeyCase{"RightBracketEndsTheLoop",
                TimelineKey::RightBracket,
                kNone,
                TimelineAction::SetLoopEndHere,
                {},
                0},
        KeyCase{"BackspaceClearsTheLoop", TimelineKey::Backspace, kNone, TimelineAction::ClearLoop, {}, 0},
        KeyCase{"CtrlSSaves", TimelineKey::S, kCtrl, TimelineAction::Save, {}, 0},
        KeyCase{"SAloneIsNotTheTimelines", TimelineKey::S, kNone, TimelineAction::None, {}, 0},
        KeyCase{"FFitsTheWholeShow", TimelineKey::F, kNone, TimelineAction::FitWhole, {}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Taken together, the cases say that Alt gives Free whatever else is held and Shift without Alt
// gives Bar. Ctrl changes nothing: Ctrl alone stays Beat, and Shift with Ctrl is Bar.
TEST(TimelineSnapModifiers, BeatsByDefaultBarsWithShiftFreeWithAlt) {
  struct Case {
    TimelineModifiers modifiers;
    SnapMode mode;
  };
  for (const Case& c : {Case{kNone, SnapMode::Beat}, Case{kShift, SnapMode::Bar}, Case{kAlt, SnapMode::Free},
                        Case{kCtrl, SnapMode::Beat}, Case{{true, true, false}, SnapMode::Bar},
                        Case{{true, false, true}, SnapMode::Free}, Case{{false, true, true}, SnapMode::Free}})
    EXPECT_EQ(DragSnapMode(c.modifiers), c.mode)
        << "shift " << c.modifiers.Shift << " ctrl " << c.modifiers.Ctrl << " alt " << c.modifiers.Alt;
}

TEST(TimelineLayoutTest, RulerWaveAndLanesStackDownThePanel) {
  // With left 16, top 300, width 800 and height 200, the ruler starts at the top and each area
  // starts where the one above ends. The lanes end at 300 + 200 = 500.
  const TimelineLayout layout = LayoutTimeline(16, 300, 800, 200);
  EXPECT_EQ(layout.Ruler.top, 300);
  EXPECT_EQ(layout.Wave.top, layout.Ruler.top + layout.Ruler.height);
  EXPECT_EQ(layout.Lanes.top, layout.Wave.top + layout.Wave.height);
  EXPECT_EQ(layout.Lanes.top + layout.Lanes.height, 500) << "the lanes reach the panel's bottom";
  for (const TimelineArea& area : {layout.Ruler, layout.Wave, layout.Lanes}) {
    EXPECT_EQ(area.left, 16);
    EXPECT_EQ(area.width, 800);
  }
  // Lane height is clamped: one lane gets the maximum and a thousand lanes get the minimum. Twelve
  // lanes fall between the bounds and split the lane area exactly.
  EXPECT_EQ(LaneHeight(layout, 1), kTimelineMaxLaneHeight);
  EXPECT_EQ(LaneHeight(layout, 1000), kTimelineMinLaneHeight);
  EXPECT_FLOAT_EQ(LaneHeight(layout, 12), layout.Lanes.height / 12);
}

TEST(TimelineLayoutTest, ThePointerReadsTheTimeFromThePanelsOwnLeftEdge) {
  TimelineView view;  // 2 ms a pixel from 1 s on
  view.StartMs = 1000;
  view.MsPerPixel = 2;
  view.Width = 800;
  // PointerTime must subtract the panel's own left before converting. With left 300, a pointer at
  // 400 is 100 pixels in, giving 1000 + 100 × 2 = 1200 ms; at 1100 it reads 1000 + 800 × 2 = 2600.
  for (float left : {0.0f, 8.0f, 16.0f, 300.0f}) {
    const TimelineLayout layout = LayoutTimeline(left, 40, 800, 200);
    EXPECT_EQ(PointerTime(layout, view, left), 1000) << "left " << left;
    EXPECT_EQ(PointerTime(layout, view, left + 100), 1200) << "left " << left;
    EXPECT_EQ(PointerTime(layout, view, left + 800), 2600) << "left " << left;
  }
}

// a ends at 1000, after b starts at 500, so AssignLanes puts b in lane 1. FitWhole(2000, 200)
// gives 10 ms a pixel, and the lanes begin 50 pixels from the window's left, which every x adds
// back.
TEST(TimelineLayoutTest, ThePointerFindsTheEntryOfItsLane) {
  TScene1SeqEntry a, b;
  a.WindowStart = 0, a.WindowEnd = 1000;
  b.WindowStart = 500, b.WindowEnd = 2000;  // overlaps a: the next lane
  const std::vector<TScene1SeqEntry> entries = {a, b};
  const std::vector<int> lanes = AssignLanes(entries);
  const TimelineView view = FitWhole(2000, 200);  // 10 ms a pixel
  const TimelineLayout layout = LayoutTimeline(50, 100, 200, 100);
  const double lane0 = layout.Lanes.top + 5, lane1 = layout.Lanes.top + 15;
  struct Case {
    double x, y;
    int entry;
    EntryPart part;
  };
  // At 10 ms a pixel, 30 pixels in is 300 ms, inside a. Offsets 1 and 99 are near a's ends at 0
  // and 1000 ms, 52 is near b's start at 500, and 199 is near b's end at 2000. 150 in lane 0 is
  // past a's end. A y on the wave, or 25 below the lanes' top, hits no entry.
  for (const Case& c :
       {Case{50 + 30, lane0, 0, EntryPart::Body}, Case{50 + 70, lane1, 1, EntryPart::Body},
        Case{50 + 1, lane0, 0, EntryPart::Start}, Case{50 + 99, lane0, 0, EntryPart::End},
        Case{50 + 52, lane1, 1, EntryPart::Start}, Case{50 + 199, lane1, 1, EntryPart::End},
        Case{50 + 150, lane0, -1, EntryPart::None}, Case{50 + 30, layout.Wave.top + 3, -1, EntryPart::None},
        Case{50 + 30, layout.Lanes.top + 25, -1, EntryPart::None}}) {
    const EntryHit hit = EntryAtPointer(layout, entries, lanes, 10, view, c.x, c.y);
    EXPECT_EQ(hit.Entry, c.entry) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(hit.Part, c.part) << "at " << c.x << ", " << c.y;
  }
}

// One view of the eight test columns, with the envelope expected at each of its pixels.
struct EnvelopeCase {
  const char* name;
  double startMs, msPerPixel;
  int width;
  std::vector<float> low, high;  // per pixel
};
void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class WaveformEnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

// Eight columns of 10 ms: column c reaches -c/10 and +c/10, column 5 is loud.
WaveformPeaks EightColumns() {
  WaveformPeaks peaks;
  // At 10 ms a column the eight columns cover 0 to 80 ms; a time past 80 has no column.
  peaks.MsPerColumn = 10;
  for (int c = 0; c < 8; ++c) {
    peaks.Low.push_back(c == 5 ? -0.9f : -c / 10.0f);
    peaks.High.push_back(c == 5 ? 0.9f : c / 10.0f);
  }
  return peaks;
}

TEST_P(WaveformEnvelopeTest, EachPixelSpansItsColumns) {
  const EnvelopeCase& c = GetParam();
  TimelineView view;
  view.StartMs = c.startMs;
  view.MsPerPixel = c.msPerPixel;
  view.Width = c.width;
  const WaveformEnvelope envelope = EnvelopeForView(EightColumns(), view);
  // ASSERT rather than EXPECT, because with the wrong size the loop below would index past the
  // envelope's end.
  ASSERT_EQ(envelope.Low.size(), size_t(c.width));
  for (int x = 0; x < c.width; ++x) {
    EXPECT_FLOAT_EQ(envelope.Low[x], c.low[x]) << "pixel " << x;
    EXPECT_FLOAT_EQ(envelope.High[x], c.high[x]) << "pixel " << x;
  }
}

// From 40 ms at 10 ms a pixel, pixel 0 covers columns 4 and 5 and pixel 1 covers columns 5 and 6;
// both take column 5's 0.9, and pixel 2 gets 0.7 from column 7. At 40 ms a pixel, pixel 0 spans
// columns 0 to 4 (0.4) and pixel 1 spans columns 4 to 8 (0.9). From 60 ms, pixels 0 and 1 reach
// only column 7, and pixels 2 and 3 begin at 80 ms, past the last column, so they read 0.
INSTANTIATE_TEST_SUITE_P(
    Views, WaveformEnvelopeTest,
    ::testing::Values(
        // A pixel a column: its own column and the next it touches at its right edge.
        EnvelopeCase{"OneColumnAPixel", 0, 10, 4, {-0.1f, -0.2f, -0.3f, -0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        EnvelopeCase{"FromLaterOn", 40, 10, 3, {-0.9f, -0.9f, -0.7f}, {0.9f, 0.9f, 0.7f}},
        EnvelopeCase{"FourColumnsAPixelTakeTheLoudest", 0, 40, 2, {-0.4f, -0.9f}, {0.4f, 0.9f}},
        EnvelopeCase{"PastTheMusicIsSilent", 60, 10, 4, {-0.7f, -0.7f, 0, 0}, {0.7f, 0.7f, 0, 0}}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return info.param.name; });

// A null peaks pointer gives an empty envelope. FitWhole(80, 8) is 10 ms a pixel, so pixel 5 reads
// column 5. Once StartMs moves to 20, pixel 3 covers columns 5 and 6 and reads 0.9, so the
// envelope was rebuilt for the moved view. Different peaks under the same view must also give new
// values, 0.05 here.
TEST(WaveformEnvelopeCacheTest, MadeAgainOnlyWhenTheViewOrThePeaksChange) {
  auto peaks = std::make_shared<const WaveformPeaks>(EightColumns());
  TimelineView view = FitWhole(80, 8);
  WaveformEnvelopeCache cache;
  EXPECT_TRUE(cache.For(nullptr, view).Low.empty());
  const WaveformEnvelope* first = &cache.For(peaks, view);
  EXPECT_EQ(first->High[5], 0.9f);
  view.StartMs = 20;
  EXPECT_EQ(cache.For(peaks, view).High[3], 0.9f) << "the view moved 2 columns";
  auto quiet = std::make_shared<WaveformPeaks>(EightColumns());
  quiet->High.assign(8, 0.05f);
  EXPECT_EQ(cache.For(quiet, view).High[3], 0.05f);
}

}  // namespace
}  // namespace rv3
