// The recording's lane on the tweak session's timeline: the sequence's chosen
// take, read when the lane is made and again whenever the file changes (a
// recording stopped, an edit by hand), its events as marks with a
// caption each, and the timeline's edits to them (moved, deleted, a value
// changed), each one step of the session's undo history, written back whole
// when the timeline saves. Drawing the marks is the tweak window's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "performance/recording_file.h"
#include "platform/system/file_stamp.h"
#include "tweak/form2.h"
#include "tweak/timeline_lane.h"

namespace rv3 {

class RecordingLane final : public TimelineLane {
 public:
  // How often the file is looked at, in ms of the tick counter.
  static constexpr uint32_t kLookEveryMs = 250;

  // The lane of `sequence`'s chosen take in `folder`, its edits undone in
  // `form`'s history and its values checked against `form`'s borders.
  // While `recording` says a recording runs, the file is not read again.
  // `playing` names the take that plays (0 or none given: the newest).
  // When another take comes to play, edits not yet saved to the one before
  // are written to it first, so that none is lost.
  RecordingLane(TForm2& form, int sequence, std::string folder = std::string(kDataFolder),
                std::function<bool()> recording = {}, std::function<int()> playing = {});

  void Poll(uint32_t now) override;
  const std::vector<LaneMark>& Marks() const override { return state_->Marks; }
  const std::string& File() const override { return file_; }
  const std::string& Problem() const override { return problem_; }
  int Move(int mark, uint32_t ms) override;
  void Remove(int mark) override;
  std::string SetValue(int mark, double value) override;
  bool Unsaved() const override { return state_->Unsaved; }
  std::string Save() override;

  // The take as the lane holds it, edits included.
  const Recording& Take() const { return state_->Take; }

 private:
  // What an undo step swaps with: the events, the edit they are the result
  // of, and what is derived from them.
  struct State {
    Recording Take;
    std::vector<LaneMark> Marks;
    uint64_t Edit = 0;       // which edit the events are: each edit's own number
    uint64_t LastEdit = 0;   // the number the latest edit took
    uint64_t SavedEdit = 0;  // the edit as last read or saved
    bool Unsaved = false;
    const TScene1ParamBorders* Borders = nullptr;
    void Changed();
  };
  class Step;

  void Look();
  void Read(const std::string& file);
  // Keeps the events as they are before an edit, as one undo step.
  void RecordStep();

  TForm2& form_;
  int sequence_;
  std::string folder_;
  std::function<bool()> recording_;
  std::function<int()> playing_;
  std::shared_ptr<State> state_;
  std::string file_;
  FileStamp stamp_;
  std::string problem_;
  uint32_t lookedAt_ = 0;
};

// A mark's caption: the event as its line says it, without its time.
std::string RecordedEventCaption(const RecordedEvent& event, const TScene1ParamBorders& borders);

}  // namespace rv3
