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
    : Form(form2), View(view), sequenceFile_(std::move(sequenceFile)), saved_(form2.Show.SceneSeq) {}

void TimelineEditor::Changed() {
  if (Form.Commands.ViewChanged) Form.Commands.ViewChanged();
}

void TimelineEditor::JumpTo(double ms) {
  const double last = std::min<double>(Form.Show.DemoLength, INT32_MAX);
  const int position = int(std::lround(std::clamp(ms, 0.0, last)));
  Form.UserSetPosition(Form.TimeScale, position);
  Form.UserClick(Form.TimeReset);
}

void TimelineEditor::TogglePause() {
  View.Paused = !View.Paused;
  Changed();
}

void TimelineEditor::SetWholeShow(bool on) {
  if (View.WholeShow == on) return;
  View.WholeShow = on;
  Changed();
}

void TimelineEditor::SetLoop(uint32_t a, uint32_t b) {
  SetLoopBetween(View, a, b);
  Changed();
}

void TimelineEditor::SetLoopStartHere() {
  SetLoop(Form.Clock.runningTime, View.Looping() ? View.LoopEnd : Form.Show.DemoLength);
}

void TimelineEditor::SetLoopEndHere() {
  SetLoop(View.Looping() ? View.LoopStart : 0, Form.Clock.runningTime);
}

void TimelineEditor::ClearLoop() { SetLoop(0, 0); }

void TimelineEditor::Step(StepUnit unit, int direction, const TimelineBeats& beats) {
  JumpTo(StepTime(Form.Clock.runningTime, unit, direction, beats, Form.Show.DemoLength));
}

void TimelineEditor::BeginDrag(EntryHit hit, double pointerMs) {
  const auto& entries = Form.Show.SceneSeq;
  if (hit.Entry < 0 || hit.Entry >= int(entries.size()) || hit.Part == EntryPart::None) return;
  drag_ = {hit.Entry, hit.Part, entries[hit.Entry], pointerMs};
}

void TimelineEditor::DragTo(double pointerMs, const TimelineBeats& beats, SnapMode mode) {
  auto& entries = Form.Show.SceneSeq;
  if (!Dragging() || drag_.Entry >= int(entries.size())) return;
  entries[drag_.Entry] = DraggedEntry(drag_, pointerMs, beats, mode, Form.Show.DemoLength);
}

void TimelineEditor::EndDrag() {
  auto& entries = Form.Show.SceneSeq;
  if (Dragging() && drag_.Entry < int(entries.size())) {
    const TScene1SeqEntry& now = entries[drag_.Entry];
    if (now.WindowStart != drag_.Original.WindowStart || now.WindowEnd != drag_.Original.WindowEnd) {
      std::vector<TScene1SeqEntry> before = entries;
      before[drag_.Entry] = drag_.Original;
      Form.RecordSequenceChange(before);
    }
  }
  drag_ = {};
}

void TimelineEditor::OpenEntry(int entry) {
  const auto& entries = Form.Show.SceneSeq;
  if (entry < 0 || entry >= int(entries.size())) return;
  // A preset number the show does not hold draws preset 0, so it opens that.
  int preset = entries[entry].PresetIndex;
  if (preset >= int(Form.PresetList.Items.size())) preset = 0;
  Form.UserChoosePreset(preset);
  View.EditedEntry = entry;
  Changed();
}

void TimelineEditor::Save() {
  try {
    SaveEntryWindows(sequenceFile_, Form.Show.SceneSeq);
  } catch (const std::runtime_error& e) {  // unreadable, unwritable, or not a sequence file any more
    Form.host.ShowMessage(std::string("Save Error: ") + e.what());
    return;
  }
  if (Form.Commands.FileSaved) Form.Commands.FileSaved(sequenceFile_);
  saved_ = Form.Show.SceneSeq;
  status_ = sequenceFile_ + " saved";
}

bool TimelineEditor::Unsaved() const { return !SameWindows(saved_, Form.Show.SceneSeq); }

}  // namespace rv3
