// The timeline's input turned into editor actions.
#include "tweak/timeline_input.h"

#include <algorithm>
#include <cmath>

namespace rv3 {

namespace {
// Pixels panned for each wheel step.
constexpr double kWheelPanPixels = 40;
}

TimelineInput::TimelineInput(TimelineEditor& editor, const MusicAnalysis& music, Later later)
    : editor_(editor), music_(music), later_(std::move(later)) {}

// The first call fits the whole show. After that, only a change of width touches the view, keeping
// its ms per pixel and start, as far as the show's bounds allow.
void TimelineInput::Place(const TimelineLayout& layout) {
  layout_ = layout;
  const uint32_t length = editor_.LengthMs();
  if (!fitted_) {
    view_ = FitWhole(length, layout.Ruler.width);
    fitted_ = true;
  } else if (view_.Width != layout.Ruler.width) {
    view_ = Resized(view_, layout.Ruler.width, length);
  }
  // The pointer meets the lanes as the last picture showed them.
  if (lanes_.size() != editor_.Entries().size()) lanes_ = AssignLanes(editor_.Entries());
}

void TimelineInput::RulerPressed(double x, TimelineModifiers modifiers) {
  // The time is clamped to the show so neither a jump nor a loop anchor falls outside it.
  const double at = std::clamp(TimeAt(x), 0.0, double(editor_.LengthMs()));
  drawingLoop_ = modifiers.Shift;
  loopAnchorMs_ = at;
  // Shift only records the anchor; the loop is set on release. Without Shift the jump is deferred
  // through later_.
  if (!drawingLoop_) later_([this, at] { editor_.JumpTo(at); });
}

void TimelineInput::RulerHeld(double x) {
  // While a loop is being drawn, holding does not scrub; the release sets the loop.
  if (drawingLoop_) return;
  const double at = std::clamp(TimeAt(x), 0.0, double(editor_.LengthMs()));
  later_([this, at] { editor_.JumpTo(at); });  // scrubbing
}

void TimelineInput::RulerReleased(double x) {
  if (!drawingLoop_) return;
  drawingLoop_ = false;
  const double at = std::clamp(TimeAt(x), 0.0, double(editor_.LengthMs()));
  // Both ends are rounded to whole milliseconds. A drag to the left gives from > to, which is
  // passed on as it is.
  const auto from = uint32_t(std::lround(loopAnchorMs_)), to = uint32_t(std::lround(at));
  later_([this, from, to] { editor_.SetLoop(from, to); });
}

// Marks in the recording's lane are tried first; then any other press in that lane is swallowed;
// only then are entries tested.
void TimelineInput::LanesPressed(double x, double y, bool doubleClick) {
  if (const TimelineLane* lane = editor_.Lane()) {
    if (const int mark = MarkAtPointer(layout_, lane->Marks(), view_, x, y); mark >= 0) {
      editor_.BeginMarkDrag(mark, TimeAt(x));
      return;
    }
  }
  if (layout_.Recorded.height > 0 && y >= layout_.Recorded.top)
    return;  // the recording's lane holds no entry
  // The hit uses lanes_ and laneHeight_ as last drawn, so it matches what the author sees.
  const EntryHit hit = EntryAtPointer(layout_, editor_.Entries(), lanes_, laneHeight_, view_, x, y);
  if (hit.Entry < 0) return;
  // Opening is deferred through later_, while a drag begins at once, so the following holds can
  // move the entry.
  if (doubleClick) {
    const int entry = hit.Entry;
    later_([this, entry] { editor_.OpenEntry(entry); });
  } else {
    editor_.BeginDrag(hit, TimeAt(x));
  }
}

void TimelineInput::PointerHeld(double x, TimelineModifiers modifiers) {
  // Each drag call happens only while its own drag is under way. The snapping follows the
  // modifiers held at this moment, not at the press.
  if (editor_.DraggingMark()) editor_.DragMarkTo(TimeAt(x), music_.Beats(), DragSnapMode(modifiers));
  if (editor_.Dragging()) editor_.DragTo(TimeAt(x), music_.Beats(), DragSnapMode(modifiers));
}

void TimelineInput::PointerReleased() {
  if (editor_.DraggingMark()) editor_.EndMarkDrag();
  if (editor_.Dragging()) editor_.EndDrag();
}

void TimelineInput::PanBy(double pixels) { view_ = Pan(view_, pixels, editor_.LengthMs()); }

void TimelineInput::Wheel(double x, double wheel, double wheelSideways, bool shift) {
  const uint32_t length = editor_.LengthMs();
  // Without Shift the vertical wheel zooms around the pointer's column, measured from the ruler's
  // left. With Shift it pans instead. A sideways wheel pans in both cases, so one event may both
  // zoom and pan.
  if (wheel != 0 && !shift) view_ = ZoomAround(view_, x - layout_.Ruler.left, wheel, length);
  const double pan = shift ? wheel : -wheelSideways;
  // With Shift, a wheel of +1 pans by -40 pixels (earlier). A sideways value of +1 pans by +40
  // pixels (later).
  if (pan != 0) view_ = Pan(view_, -pan * kWheelPanPixels, length);
}

bool TimelineInput::KeyDown(TimelineKey key, TimelineModifiers modifiers) {
  // Returning false lets the key go to the rest of the window.
  if (!hasKeys_) return false;
  const TimelineKeyCommand command = TimelineKeyAction(key, modifiers);
  switch (command.Action) {
    case TimelineAction::None:
      return false;
    case TimelineAction::TogglePause:
      editor_.TogglePause();
      break;
    case TimelineAction::Step:
      editor_.Step(command.Unit, command.Direction, music_.Beats());
      break;
    case TimelineAction::SetLoopStartHere:
      editor_.SetLoopStartHere();
      break;
    case TimelineAction::SetLoopEndHere:
      editor_.SetLoopEndHere();
      break;
    case TimelineAction::ClearLoop:
      editor_.ClearLoop();
      break;
    case TimelineAction::Save:
      editor_.Save();
      break;
    case TimelineAction::FitWhole:
      view_ = FitWhole(editor_.LengthMs(), view_.Width);
      break;
    case TimelineAction::AddEntry:
      // The snap mode is taken from the modifiers at key time; the beats are read when the
      // deferred action runs.
      later_([this, mode = DragSnapMode(modifiers)] { editor_.AddEntryHere(music_.Beats(), mode); });
      break;
    case TimelineAction::DuplicateEntry:
      later_([this] { editor_.DuplicateEditedEntry(); });
      break;
    case TimelineAction::DeleteEntry:
      later_([this] {
        // Delete removes the selected mark if there is one; only otherwise does it delete the
        // edited entry.
        if (!editor_.DeleteSelectedMark()) editor_.DeleteEditedEntry();
      });
      break;
  }
  // Any action other than None counts as taken.
  return true;
}

void TimelineInput::LayOutLanes() {
  const std::vector<TScene1SeqEntry>& entries = editor_.Entries();
  lanes_ = AssignLanes(entries);
  // The lane count is the highest lane plus one. With no entries it is 1, so the lane height is
  // never computed for zero lanes.
  const int laneCount = lanes_.empty() ? 1 : *std::max_element(lanes_.begin(), lanes_.end()) + 1;
  laneHeight_ = LaneHeight(layout_, laneCount);
}

}  // namespace rv3
