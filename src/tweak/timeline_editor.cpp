// The timeline's transport, entry edits and save.
#include "tweak/timeline_editor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <stdexcept>

#include "core/tweak_transport.h"
#include "scene/sequence_save.h"
#include "tweak/typed_number.h"

namespace rv3 {

namespace {

// Only these eight fields count. Lists of different lengths are unequal, since this is the
// four-iterator form of std::equal.
bool SameEntries(const std::vector<TScene1SeqEntry>& a, const std::vector<TScene1SeqEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.PresetIndex == y.PresetIndex && x.WindowStart == y.WindowStart && x.WindowEnd == y.WindowEnd &&
           x.TimeFactor == y.TimeFactor && x.TimeOffset == y.TimeOffset && x.TimeMod == y.TimeMod &&
           x.ModFreq == y.ModFreq && x.ModAmp == y.ModAmp;
  });
}

// The toolbar has room for one message: the first file's, and how many more.
std::string ReloadErrorLine(const std::map<std::string, std::string>& errors) {
  // The map is ordered by its key, so the message shown is the one under the smallest key. With
  // three errors, the line is that message followed by " (and 2 more in "data folder")".
  if (errors.empty()) return "";
  std::string line = errors.begin()->second;
  if (errors.size() > 1) line += " (and " + std::to_string(errors.size() - 1) + " more in \"data folder\")";
  return line;
}

}  // namespace

// saved_ starts as the show's sequence, so Unsaved is false until something changes it.
TimelineEditor::TimelineEditor(TForm2& form2, TweakView& view, std::string sequenceFile)
    : form_(form2), view_(view), sequenceFile_(std::move(sequenceFile)), saved_(form2.Show.SceneSeq) {}

void TimelineEditor::Changed() {
  if (form_.Commands.ViewChanged) form_.Commands.ViewChanged();
}

void TimelineEditor::JumpTo(double ms) {
  // The limit is capped at INT32_MAX so the int conversion cannot overflow. For example, -20
  // becomes 0 and 1234.6 becomes 1235. The bar is positioned first, and its jump is triggered
  // after.
  const double last = std::min<double>(form_.Show.DemoLength, INT32_MAX);
  const int position = int(std::lround(std::clamp(ms, 0.0, last)));
  form_.UserSetPosition(form_.TimeScale, position);
  form_.UserClick(form_.TimeReset);
}

void TimelineEditor::TogglePause() {
  view_.Paused = !view_.Paused;
  Changed();
}

void TimelineEditor::SetWholeShow(bool on) {
  // Setting the value it already has sends no ViewChanged.
  if (view_.WholeShow == on) return;
  view_.WholeShow = on;
  Changed();
}

void TimelineEditor::SetLoop(uint32_t a, uint32_t b) {
  SetLoopBetween(view_, a, b);
  Changed();
}

void TimelineEditor::SetLoopStartHere() {
  // With no loop, the loop runs from the running time to the show's end; running time 5000 and
  // length 90000 give 5000 to 90000.
  SetLoop(form_.Clock.runningTime, view_.Looping() ? view_.LoopEnd : form_.Show.DemoLength);
}

void TimelineEditor::SetLoopEndHere() {
  SetLoop(view_.Looping() ? view_.LoopStart : 0, form_.Clock.runningTime);
}

void TimelineEditor::ClearLoop() { SetLoop(0, 0); }

void TimelineEditor::Step(StepUnit unit, int direction, const TimelineBeats& beats) {
  // StepTime already keeps the target within 0 and DemoLength, and JumpTo clamps again.
  JumpTo(StepTime(form_.Clock.runningTime, unit, direction, beats, form_.Show.DemoLength));
}

// An index out of range or a None part is ignored. The entry is copied as it is now, which EndDrag
// later puts back as the step's before. The mark selection is cleared so that only one thing is
// selected.
void TimelineEditor::BeginDrag(EntryHit hit, double pointerMs) {
  const auto& entries = form_.Show.SceneSeq;
  if (hit.Entry < 0 || hit.Entry >= int(entries.size()) || hit.Part == EntryPart::None) return;
  drag_ = {hit.Entry, hit.Part, entries[hit.Entry], pointerMs};
  selectedMark_ = -1;
}

void TimelineEditor::DragTo(double pointerMs, const TimelineBeats& beats, SnapMode mode) {
  auto& entries = form_.Show.SceneSeq;
  // The index is checked again because the sequence may have become shorter since the drag began.
  if (!Dragging() || drag_.Entry >= int(entries.size())) return;
  // Each move writes into the show directly and records nothing, so a drag becomes one undo step
  // at its end, not one per move.
  entries[drag_.Entry] = DraggedEntry(drag_, pointerMs, beats, mode, form_.Show.DemoLength);
}

void TimelineEditor::EndDrag() {
  auto& entries = form_.Show.SceneSeq;
  if (Dragging() && drag_.Entry < int(entries.size())) {
    const TScene1SeqEntry& now = entries[drag_.Entry];
    // Only a change of window makes a step. The before state is the present list with the original
    // entry restored, so one undo takes back the whole drag.
    if (now.WindowStart != drag_.Original.WindowStart || now.WindowEnd != drag_.Original.WindowEnd) {
      std::vector<TScene1SeqEntry> before = entries;
      before[drag_.Entry] = drag_.Original;
      form_.RecordSequenceChange(before);
    }
  }
  // The drag is reset on every path, including when nothing moved.
  drag_ = {};
}

void TimelineEditor::OpenEntry(int entry) {
  const auto& entries = form_.Show.SceneSeq;
  if (entry < 0 || entry >= int(entries.size())) return;
  // A preset number the show does not hold draws preset 0, so it opens that.
  int preset = entries[entry].PresetIndex;
  if (preset >= int(form_.PresetList.Items.size())) preset = 0;
  form_.UserChoosePreset(preset);
  view_.EditedEntry = entry;
  Changed();
}

void TimelineEditor::Apply(const EntryEdit& edit) {
  // A refused edit only shows its message and changes nothing.
  if (!edit.Refused.empty()) {
    form_.host.ShowMessage(edit.Refused);
    return;
  }
  // The old sequence is copied before it is overwritten and is recorded after.
  std::vector<TScene1SeqEntry> before = form_.Show.SceneSeq;
  form_.Show.SceneSeq = edit.Entries;
  form_.Show.SeqEntryCount = static_cast<uint8_t>(edit.Entries.size());
  form_.RecordSequenceChange(before);
  // When the edit names no selection, IndexAfter carries the edited entry's index across it.
  view_.EditedEntry = edit.Selected >= 0 ? edit.Selected : IndexAfter(edit, view_.EditedEntry);
  Changed();
}

void TimelineEditor::AddEntryHere(const TimelineBeats& beats, SnapMode mode) {
  // With no selection (ItemIndex -1) this uses preset 0, and it is clipped to 255 because the
  // entry stores the preset as a uint8_t.
  const int preset = std::max(0, form_.PresetList.ItemIndex);
  Apply(AddEntry(form_.Show.SceneSeq, static_cast<uint8_t>(std::min(preset, 255)), form_.Clock.runningTime,
                 beats, mode, form_.Show.DemoLength));
}

void TimelineEditor::DuplicateEditedEntry() {
  Apply(DuplicateEntry(form_.Show.SceneSeq, view_.EditedEntry, form_.Show.DemoLength));
}

void TimelineEditor::DeleteEditedEntry() { Apply(DeleteEntry(form_.Show.SceneSeq, view_.EditedEntry)); }

std::string TimelineEditor::SetEditedEntryField(EntryField field, const std::string& text) {
  const auto& entries = form_.Show.SceneSeq;
  const int entry = view_.EditedEntry;
  if (entry < 0 || entry >= int(entries.size())) return "no entry is selected";
  const TypedNumber typed = ReadTypedNumber(text, false);
  if (!typed.Read) return typed.Message;
  const double limit = field == EntryField::Preset ? 255.0 : double(INT32_MAX);
  // Fractions, negatives and values over the limit are refused. "12.5" fails for any field, and
  // "300" fails for the preset.
  if (typed.Value != std::trunc(typed.Value) || typed.Value < 0 || typed.Value > limit)
    return "'" + text + "' is not a whole number from 0 to " +
           (field == EntryField::Preset ? "255" : "2147483647");
  const auto value = static_cast<uint32_t>(typed.Value);
  TScene1SeqEntry changed = entries[entry];
  switch (field) {
    case EntryField::Preset:
      changed.PresetIndex = static_cast<uint8_t>(value);
      break;
    case EntryField::Start:
      // With a window of 1000 to 2000, a start of 2000 is refused and 1999 is accepted.
      if (value >= changed.WindowEnd) return "the start must come before the end";
      changed.WindowStart = value;
      break;
    case EntryField::End:
      if (value <= changed.WindowStart) return "the end must come after the start";
      changed.WindowEnd = value;
      break;
  }
  EntryEdit edit;
  edit.Entries = entries;
  edit.Entries[entry] = changed;
  edit.Selected = entry;
  // Typing the present value returns success but records no step.
  if (!SameEntries(edit.Entries, entries)) Apply(edit);
  return "";
}

std::string TimelineEditor::JumpToTyped(const std::string& seconds) {
  const TypedNumber typed = ReadTypedNumber(seconds, false);
  if (!typed.Read) return typed.Message;
  // "1.5" becomes 1500 ms, and JumpTo clamps it to the show.
  JumpTo(typed.Value * 1000.0);
  return "";
}

void TimelineEditor::SetLane(TimelineLane* lane) {
  // Mark indexes belong to the old lane, so the drag and selection are dropped.
  lane_ = lane;
  markDrag_ = {};
  selectedMark_ = -1;
}

void TimelineEditor::BeginMarkDrag(int mark, double pointerMs) {
  if (!lane_ || mark < 0 || mark >= int(lane_->Marks().size())) return;
  const uint32_t ms = lane_->Marks()[size_t(mark)].Ms;
  // The drag keeps the mark, its original time, the pointer's grab time and its present time, and
  // starts at the original.
  markDrag_ = {mark, ms, pointerMs, ms};
  SelectMark(mark);
}

void TimelineEditor::SelectMark(int mark) {
  if (!lane_ || mark < 0 || mark >= int(lane_->Marks().size())) return;
  selectedMark_ = mark;
  view_.EditedEntry = -1;
}

void TimelineEditor::DragMarkTo(double pointerMs, const TimelineBeats& beats, SnapMode mode) {
  // Only the drag's time changes; the lane is untouched until EndMarkDrag, and the picture draws
  // DragMs.
  if (DraggingMark()) markDrag_.Ms = DraggedMarkMs(markDrag_, pointerMs, beats, mode, LengthMs());
}

void TimelineEditor::EndMarkDrag() {
  if (DraggingMark() && lane_ && markDrag_.Mark < int(lane_->Marks().size()) &&
      markDrag_.Ms != markDrag_.OriginalMs)
    selectedMark_ = lane_->Move(markDrag_.Mark, markDrag_.Ms);
  markDrag_ = {};
}

bool TimelineEditor::DeleteSelectedMark() {
  if (!lane_ || selectedMark_ < 0 || selectedMark_ >= int(lane_->Marks().size())) return false;
  lane_->Remove(selectedMark_);
  selectedMark_ = -1;
  return true;
}

// Without a lane or a valid selection, this reports that no event is selected; otherwise the typed
// number is passed to the lane, and the lane's message is returned as it is.
std::string TimelineEditor::SetSelectedMarkValue(const std::string& text) {
  if (!lane_ || selectedMark_ < 0 || selectedMark_ >= int(lane_->Marks().size()))
    return "no event is selected";
  const TypedNumber typed = ReadTypedNumber(text);
  if (!typed.Read) return typed.Message;
  return lane_->SetValue(selectedMark_, typed.Value);
}

void TimelineEditor::Save() {
  if (lane_ && lane_->Unsaved()) {
    // A lane that fails to save stops the whole save, so the sequence file is not written either.
    if (std::string problem = lane_->Save(); !problem.empty()) {
      form_.host.ShowMessage("Save Error: " + problem);
      return;
    }
    if (form_.Commands.FileSaved) form_.Commands.FileSaved(lane_->File());
    if (Saved) Saved(lane_->File());
  }
  try {
    SaveSequenceEntries(sequenceFile_, form_.Show.SceneSeq);
  } catch (const std::runtime_error& e) {  // unreadable, unwritable, or not a sequence file any more
    // On failure, saved_ and status_ keep their old values, so Unsaved stays true.
    form_.host.ShowMessage(std::string("Save Error: ") + e.what());
    return;
  }
  if (form_.Commands.FileSaved) form_.Commands.FileSaved(sequenceFile_);
  // saved_ follows the show only after a write that succeeds.
  saved_ = form_.Show.SceneSeq;
  status_ = sequenceFile_ + " saved";
  if (Saved) Saved(sequenceFile_);
}

TimelinePicture TimelineEditor::Picture() const {
  TimelinePicture p;
  p.LengthMs = form_.Show.DemoLength;
  p.RunningTime = form_.Clock.runningTime;
  // The picture points into the show and into this editor, so it must not outlive either of them.
  p.Entries = &form_.Show.SceneSeq;
  p.TimingEvents = &form_.Show.TimingEvents;
  p.WholeShow = view_.WholeShow;
  p.Paused = view_.Paused;
  p.Looping = view_.Looping();
  p.LoopStart = view_.LoopStart;
  p.LoopEnd = view_.LoopEnd;
  p.EditedEntry = view_.EditedEntry;
  p.DraggedEntry = drag_.Entry;
  p.Unsaved = Unsaved();
  p.Status = &status_;
  p.ReloadError = ReloadErrorLine(form_.ReloadErrors);
  if (lane_) {
    p.LaneMarks = &lane_->Marks();
    p.LaneProblem = lane_->Problem();
    // The selection is checked against the lane's present marks, and shows as -1 if it points past
    // their end.
    p.SelectedMark = selectedMark_ < int(lane_->Marks().size()) ? selectedMark_ : -1;
    p.DraggedMark = markDrag_.Mark;
    p.DragMs = markDrag_.Ms;
  }
  return p;
}

bool TimelineEditor::Unsaved() const {
  // This is true if either the sequence differs from its last save or the lane has unsaved marks.
  return !SameEntries(saved_, form_.Show.SceneSeq) || (lane_ && lane_->Unsaved());
}

}  // namespace rv3
