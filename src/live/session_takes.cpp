// A take chosen by number that has gone from the disk (deleted by hand) is
// passed over for the newest, so that a recording never joins or replaces a
// file that is not there.
#include "live/session_takes.h"

#include "core/errors.h"
#include "live/take_join.h"
#include "performance/recording_takes.h"
#include "scene/text_lines.h"

namespace rv3 {

SessionTakes::SessionTakes(int sequence, std::string folder)
    : sequence_(sequence), folder_(std::move(folder)) {}

bool SessionTakes::Answer(std::optional<SecondTake> answer) {
  if (!answer) return false;
  second_ = *answer;
  return true;
}

int SessionTakes::Count() const { return NewestTake(sequence_, folder_).value_or(0); }

int SessionTakes::Playing() const {
  if (chosen_ && *chosen_ >= 1 && FileExists(RecordingFileName(sequence_, *chosen_, folder_)))
    return *chosen_;
  return Count();
}

RecordingPlan SessionTakes::Plan(const RecordingSnapshot& drawn, double beatAtMs,
                                 const std::vector<TScene1ParamIArray>& presets,
                                 const TScene1ParamBorders& borders) {
  RecordingPlan plan;
  plan.Start.Snapshot = drawn;
  const int playing = Playing();
  if (playing == 0 || second_ == SecondTake::KeepBoth) {
    plan.File = NewTakeFile(sequence_, folder_);
    chosen_.reset();  // the new take is the newest
    return plan;
  }
  plan.File = RecordingFileName(sequence_, playing, folder_);
  if (second_ == SecondTake::Replace) {
    plan.WriteAtStart = false;
    return plan;
  }
  Recording take;
  try {
    if (const int error = ReadRecordingFile(plan.File, borders, take); error != 0)
      plan.Refusal = "could not read " + plan.File + ": error " + std::to_string(error);
  } catch (const ConversionError& e) {
    plan.Refusal = e.what();
  }
  if (plan.Refusal.empty()) plan.Start = JoinedTake(std::move(take), drawn, beatAtMs, presets, borders);
  return plan;
}

}  // namespace rv3
