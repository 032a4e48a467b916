// An undo step holds the events from before an edit and swaps them with the
// lane's; a file read afresh makes a new state, so that the steps of the
// take that was there before find their state gone and change nothing.
#include "live/recording_lane.h"

#include <algorithm>

#include "core/errors.h"
#include "performance/param_values.h"
#include "performance/recording_takes.h"
#include "scene/number_text.h"

namespace rv3 {

namespace {

// The verbs whose one value a mark offers for change.
bool HasOneValue(const RecordedEvent& e) {
  // Only Action events setting a base value or one oscillator carry one value; Param and
  // EditedEntry events never do.
  if (e.Kind != RecordedKind::Action) return false;
  const ControlVerb verb = e.Action.Verb;
  return verb == ControlVerb::SetBase || verb == ControlVerb::SetOscillator1 ||
         verb == ControlVerb::SetOscillator2;
}

// Low and High are set only for a base value, from its parameter's borders; an oscillator value
// gets no range.
LaneMark MarkOf(const RecordedEvent& e, const TScene1ParamBorders& borders) {
  LaneMark mark;
  mark.Ms = e.Ms;
  mark.Caption = RecordedEventCaption(e, borders);
  if (HasOneValue(e)) {
    mark.Value = e.Action.Value;
    if (e.Action.Verb == ControlVerb::SetBase) {
      mark.Low = borders[size_t(e.Action.Parameter)].MinVal;
      mark.High = borders[size_t(e.Action.Parameter)].MaxVal;
    }
  }
  return mark;
}

}  // namespace

std::string RecordedEventCaption(const RecordedEvent& event, const TScene1ParamBorders& borders) {
  std::string text = RecordedEventText(event, borders);
  // Drops everything up to and including the first space ("a b c" gives "b c"); with no space,
  // npos + 1 wraps to 0 and the whole text stays.
  return text.substr(std::min(text.size(), text.find(' ') + 1));
}

// Every mark is rebuilt from the events, and Unsaved follows whether the current edit number is
// the one last saved.
void RecordingLane::State::Changed() {
  Marks.clear();
  for (const RecordedEvent& e : Take.Events) Marks.push_back(MarkOf(e, *Borders));
  Unsaved = Edit != SavedEdit;
}

class RecordingLane::Step final : public HistoryPiece {
 public:
  Step(std::weak_ptr<State> state, std::vector<RecordedEvent> events, uint64_t edit)
      : state_(std::move(state)), events_(std::move(events)), edit_(edit) {}
  // Swapping events and edit number with the lane's makes one step serve both undo and redo; once
  // a fresh read replaced the state, lock fails and the step changes nothing.
  void Swap() override {
    const std::shared_ptr<State> state = state_.lock();
    if (!state) return;
    std::swap(state->Take.Events, events_);
    std::swap(state->Edit, edit_);
    state->Changed();
  }

 private:
  std::weak_ptr<State> state_;
  std::vector<RecordedEvent> events_;
  uint64_t edit_;
};

RecordingLane::RecordingLane(TForm2& form, int sequence, std::string folder, std::function<bool()> recording,
                             std::function<int()> playing)
    : form_(form),
      sequence_(sequence),
      folder_(std::move(folder)),
      recording_(std::move(recording)),
      playing_(std::move(playing)),
      state_(std::make_shared<State>()) {
  // The state is made before Look so the first read finds the borders set.
  state_->Borders = &form_.Show.ParamBorders;
  Look();
}

void RecordingLane::Poll(uint32_t now) {
  // Looks at most once per kLookEveryMs; the unsigned difference holds across a tick wrap.
  if (now - lookedAt_ < kLookEveryMs) return;
  lookedAt_ = now;
  Look();
}

void RecordingLane::Look() {
  // While a recording is under way the lane does not look, so a take being written is not read
  // midway.
  if (recording_ && recording_()) return;
  const int playing = playing_ ? playing_() : 0;
  // The playing take when one is playing, else the chosen one; no take gives an empty name, read
  // as an empty lane.
  const std::string file =
      ChosenTakeFile(sequence_, playing > 0 ? std::optional(playing) : std::nullopt, folder_).value_or("");
  FileStamp stamp;
  if (!file.empty() && !ReadFileStamp(file, stamp))
    return;  // gone between the two looks: the next poll sees it
  // Same file with the same stamp: nothing changed on disk.
  if (file == file_ && stamp == stamp_) return;
  // Only a move to another file saves the edits first.
  if (file != file_ && Unsaved()) {
    if (std::string problem = Save(); !problem.empty()) {
      problem_ = problem;  // the edits stay, and the next look tries again
      return;
    }
  }
  file_ = file;
  stamp_ = stamp;
  Read(file);
}

void RecordingLane::Read(const std::string& file) {
  // A fresh State rather than clearing the old one, so undo steps holding the old state's weak
  // pointer go dead.
  auto state = std::make_shared<State>();
  state->Borders = &form_.Show.ParamBorders;
  problem_.clear();
  if (!file.empty()) {
    try {
      if (const int error = ReadRecordingFile(file, form_.Show.ParamBorders, state->Take); error != 0) {
        problem_ = "could not read " + file + ": error " + std::to_string(error);
        // A failed read, or a conversion error, leaves an empty take with the problem text.
        state->Take = {};
      }
    } catch (const ConversionError& e) {
      problem_ = e.what();
      state->Take = {};
    }
  }
  state->Changed();
  // Just read from disk, so nothing counts as unsaved.
  state->Unsaved = false;
  state_ = std::move(state);
}

void RecordingLane::RecordStep() {
  // The step keeps a copy of the events and edit number before the change; the new number comes
  // from the ever-growing LastEdit, so after undoing back to the saved edit Unsaved is false,
  // while a new edit after that never matches SavedEdit.
  form_.RecordPieceChange(std::make_shared<Step>(state_, state_->Take.Events, state_->Edit));
  state_->Edit = ++state_->LastEdit;
}

int RecordingLane::Move(int mark, uint32_t ms) {
  std::vector<RecordedEvent>& events = state_->Take.Events;
  // Out of range or already at `ms`: no step is recorded and the same index comes back.
  if (mark < 0 || mark >= int(events.size()) || events[size_t(mark)].Ms == ms) return mark;
  RecordStep();
  RecordedEvent moved = events[size_t(mark)];
  // A morph was recorded with the time it began on its beat: it moves along.
  moved.MorphStartMs += double(ms) - double(moved.Ms);
  moved.Ms = ms;
  events.erase(events.begin() + mark);
  // upper_bound keeps the events sorted by time and puts the moved one after any at the same ms:
  // moved to 500 among 400, 500, 600 it lands at index 2.
  const auto at = std::upper_bound(events.begin(), events.end(), ms,
                                   [](uint32_t t, const RecordedEvent& e) { return t < e.Ms; });
  const int place = int(at - events.begin());
  events.insert(at, std::move(moved));
  state_->Changed();
  // The mark's new index in the sorted events.
  return place;
}

void RecordingLane::Remove(int mark) {
  std::vector<RecordedEvent>& events = state_->Take.Events;
  // An index out of range is ignored and records no step.
  if (mark < 0 || mark >= int(events.size())) return;
  RecordStep();
  events.erase(events.begin() + mark);
  state_->Changed();
}

std::string RecordingLane::SetValue(int mark, double value) {
  std::vector<RecordedEvent>& events = state_->Take.Events;
  if (mark < 0 || mark >= int(events.size())) return "no event is selected";
  RecordedEvent& e = events[size_t(mark)];
  if (!HasOneValue(e)) return "this event has no single value to change";
  double changed = value;
  if (e.Action.Verb == ControlVerb::SetBase) {
    const TScene1ParamBorder& border = form_.Show.ParamBorders[size_t(e.Action.Parameter)];
    // A base value outside the parameter's borders is refused with its range in the text, before
    // any step is recorded.
    if (value < border.MinVal || value > border.MaxVal)
      return "'" + border.Label + "' goes from " + ShortestFixedText(border.MinVal, 6) + " to " +
             ShortestFixedText(border.MaxVal, 6);
    // The value ClampedBase gives is used when it gives one, else the value as typed.
    changed = ClampedBase(border, value).value_or(value);
  }
  // Compared as floats, as the event stores a float: a change too small to show in a float records
  // no step.
  if (float(changed) == float(e.Action.Value)) return "";
  RecordStep();
  e.Action.Value = float(changed);
  state_->Changed();
  return "";
}

std::string RecordingLane::Save() {
  // With no file there is nothing to save and no error.
  if (file_.empty()) return "";
  if (const int error = WriteRecordingFile(file_, state_->Take, form_.Show.ParamBorders); error != 0)
    return "could not save " + file_ + ": error " + std::to_string(error);
  // The saved edit number moves to the current one, so an undo past this point makes the lane
  // unsaved again.
  state_->SavedEdit = state_->Edit;
  state_->Unsaved = false;
  ReadFileStamp(file_, stamp_);  // its own write is not a change on disk
  return "";
}

}  // namespace rv3
