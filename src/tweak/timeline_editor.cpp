// The timeline's transport, entry edits and save.
#include "tweak/timeline_editor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/tweak_transport.h"
#include "scene/sequence_save.h"

namespace rv3 {

namespace {

bool SameWindows(const std::vector<TScene1SeqEntry>& a, const std::vector<TScene1SeqEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.WindowStart == y.WindowStart && x.WindowEnd == y.WindowEnd;
  });
}

}  // namespace

TimelineEditor::TimelineEditor(TForm2& form2, TweakView& view, std::string sequenceFile)
    : form_(form2), view_(view), sequenceFile_(std::move(sequenceFile)), saved_(form2.Show.SceneSeq) {}

void TimelineEditor::Changed() {
  if (form_.Commands.ViewChanged) form_.Commands.ViewChanged();
}

void TimelineEditor::JumpTo(double ms) {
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
  if (view_.WholeShow == on) return;
  view_.WholeShow = on;
  Changed();
}

void TimelineEditor::SetLoop(uint32_t a, uint32_t b) {
  SetLoopBetween(view_, a, b);
  Changed();
}

void TimelineEditor::SetLoopStartHere() {
  SetLoop(form_.Clock.runningTime, view_.Looping() ? view_.LoopEnd : form_.Show.DemoLength);
}

void TimelineEditor::SetLoopEndHere() {
  SetLoop(view_.Looping() ? view_.LoopStart : 0, form_.Clock.runningTime);
}

void TimelineEditor::ClearLoop() { SetLoop(0, 0); }

void TimelineEditor::Step(StepUnit unit, int direction, const TimelineBeats& beats) {
  JumpTo(StepTime(form_.Clock.runningTime, unit, direction, beats, form_.Show.DemoLength));
}

void TimelineEditor::BeginDrag(EntryHit hit, double pointerMs) {
  const auto& entries = form_.Show.SceneSeq;
  if (hit.Entry < 0 || hit.Entry >= int(entries.size()) || hit.Part == EntryPart::None) return;
  drag_ = {hit.Entry, hit.Part, entries[hit.Entry], pointerMs};
}

void TimelineEditor::DragTo(double pointerMs, const TimelineBeats& beats, SnapMode mode) {
  auto& entries = form_.Show.SceneSeq;
  if (!Dragging() || drag_.Entry >= int(entries.size())) return;
  entries[drag_.Entry] = DraggedEntry(drag_, pointerMs, beats, mode, form_.Show.DemoLength);
}

void TimelineEditor::EndDrag() {
  auto& entries = form_.Show.SceneSeq;
  if (Dragging() && drag_.Entry < int(entries.size())) {
    const TScene1SeqEntry& now = entries[drag_.Entry];
    if (now.WindowStart != drag_.Original.WindowStart || now.WindowEnd != drag_.Original.WindowEnd) {
      std::vector<TScene1SeqEntry> before = entries;
      before[drag_.Entry] = drag_.Original;
      form_.RecordSequenceChange(before);
    }
  }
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

void TimelineEditor::Save() {
  try {
    SaveEntryWindows(sequenceFile_, form_.Show.SceneSeq);
  } catch (const std::runtime_error& e) {  // unreadable, unwritable, or not a sequence file any more
    form_.host.ShowMessage(std::string("Save Error: ") + e.what());
    return;
  }
  if (form_.Commands.FileSaved) form_.Commands.FileSaved(sequenceFile_);
  saved_ = form_.Show.SceneSeq;
  status_ = sequenceFile_ + " saved";
}

TimelinePicture TimelineEditor::Picture() const {
  TimelinePicture p;
  p.LengthMs = form_.Show.DemoLength;
  p.RunningTime = form_.Clock.runningTime;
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
  return p;
}

bool TimelineEditor::Unsaved() const { return !SameWindows(saved_, form_.Show.SceneSeq); }

}  // namespace rv3
