// The timeline's actions on the show, apart from drawing: jumps, pause, loop
// and steps of the running time (through the running-time scroll bar's own
// jump, so the bar follows), the whole-show switch, dragging entries (one
// undo step each, in the tweak window's history), opening an entry's preset
// and saving the sequence file; the recording's lane under the entries: its
// marks selected, dragged, deleted and given values, saved with the sequence. The window forwards the
// author's input here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tweak_view.h"
#include "tweak/form2.h"
#include "tweak/timeline_beats.h"
#include "tweak/timeline_drag.h"
#include "tweak/timeline_entry_edits.h"
#include "tweak/timeline_lane.h"
#include "tweak/timeline_picture.h"
#include "tweak/timeline_view.h"

namespace rv3 {

class TimelineEditor {
 public:
  // Edits `form2`'s show; `view` is the main loop's; `sequenceFile` is the
  // running show's sequence file, where Save writes.
  TimelineEditor(TForm2& form2, TweakView& view, std::string sequenceFile);

  const std::string& SequenceFile() const { return sequenceFile_; }
  // What the panel draws of the show, the transport and the file.
  TimelinePicture Picture() const;
  // The show's length, for the view's limits.
  uint32_t LengthMs() const { return form_.Show.DemoLength; }
  const std::vector<TScene1SeqEntry>& Entries() const { return form_.Show.SceneSeq; }

  // ---- Running time and view ----
  // The running time moves to `ms` (kept inside the show) as the running-time
  // scroll bar's jump moves it.
  void JumpTo(double ms);
  void TogglePause();
  void SetWholeShow(bool on);
  // The loop runs between two times (either order); equal times clear it.
  void SetLoop(uint32_t a, uint32_t b);
  // The loop's start or end at the running time; the other end stays where it
  // is, or is the show's end (start) or beginning (end) without a loop.
  void SetLoopStartHere();
  void SetLoopEndHere();
  void ClearLoop();
  void Step(StepUnit unit, int direction, const TimelineBeats& beats);

  // ---- Entries ----
  // A drag of `hit` begins with the pointer at `pointerMs`.
  void BeginDrag(EntryHit hit, double pointerMs);
  // The entry follows the pointer; the show draws it there from the next frame.
  void DragTo(double pointerMs, const TimelineBeats& beats, SnapMode mode);
  // The drag ends: a change is one step of the undo history.
  void EndDrag();
  bool Dragging() const { return drag_.Entry >= 0; }
  const EntryDrag& Drag() const { return drag_; }
  // The entry's preset becomes the working preset, as when it is chosen in
  // the preset list, and the entry is the one being edited.
  void OpenEntry(int entry);
  // An entry of the chosen preset at the running time, snapped by `mode`;
  // a copy of the edited entry right after it; the edited entry deleted.
  // Each is one undo step and moves the edited entry with the edit; a refused
  // edit says why in a message box.
  void AddEntryHere(const TimelineBeats& beats, SnapMode mode);
  void DuplicateEditedEntry();
  void DeleteEditedEntry();
  // The edited entry's preset, start or end set to a typed number (one undo
  // step); an empty answer, or why the text was refused.
  enum class EntryField { Preset, Start, End };
  std::string SetEditedEntryField(EntryField field, const std::string& text);
  // The running time set to a typed number of seconds; an empty answer, or why
  // the text was refused.
  std::string JumpToTyped(const std::string& seconds);

  // ---- The recording's lane (none until a lane is set) ----
  void SetLane(TimelineLane* lane);
  TimelineLane* Lane() const { return lane_; }
  // A press on mark `mark` selects it and begins its drag; the entry being
  // edited is let go.
  void BeginMarkDrag(int mark, double pointerMs);
  // Mark `mark` selected (for its menu), the entry being edited let go.
  void SelectMark(int mark);
  void DragMarkTo(double pointerMs, const TimelineBeats& beats, SnapMode mode);
  // The drag ends: a moved mark is one undo step and stays selected.
  void EndMarkDrag();
  bool DraggingMark() const { return markDrag_.Mark >= 0; }
  int SelectedMark() const { return selectedMark_; }
  // The selected mark deleted (one undo step); false when none is selected.
  bool DeleteSelectedMark();
  // The selected mark's value set to a typed number (one undo step); an
  // empty answer, or why the text was refused.
  std::string SetSelectedMarkValue(const std::string& text);

  // ---- The sequence file ----
  // Writes the entries into the sequence file (added and deleted ones as
  // blocks of their own, every other byte kept); a failure becomes a
  // message box and leaves the file as it was.
  void Save();
  // The windows differ from the file's as last saved or read.
  bool Unsaved() const;
  // What the last save did, for the panel.
  const std::string& Status() const { return status_; }
  // Told the file's name after each save, for the log.
  std::function<void(const std::string& file)> Saved;

 private:
  void Changed();
  // Stores `edit`'s sequence as one undo step; the edited entry follows.
  void Apply(const EntryEdit& edit);

  TForm2& form_;
  TweakView& view_;
  std::string sequenceFile_;
  EntryDrag drag_;
  std::vector<TScene1SeqEntry> saved_;  // the entries as the file holds them
  TimelineLane* lane_ = nullptr;
  MarkDrag markDrag_;
  int selectedMark_ = -1;
  std::string status_;
};

}  // namespace rv3
