// The tweak session's takes of its sequence: how a recording goes when the
// sequence already has a take (the window asks and keeps the answer; OSC and
// MIDI, which cannot answer, go as it was last answered), and which take
// plays. The file names are recording_takes'; joining a take is take_join's;
// recording is the recorder's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "performance/recording_file.h"

namespace rv3 {

// What a recording of a sequence that already has a take does.
enum class SecondTake {
  KeepBoth,  // it becomes a new take
  Replace,   // it writes over the take that plays
  AddTo,     // its events go on the end of the take that plays
};

// Where a recording goes and what it starts from.
struct RecordingPlan {
  std::string File;
  Recording Start;  // the snapshot; for AddTo the take that plays, joined to it
  // Replace: the take written over stays on disk, whole, until the
  // recording's first save.
  bool WriteAtStart = true;
  std::string Refusal;  // why no recording starts; empty when it does
};

class SessionTakes {
 public:
  explicit SessionTakes(int sequence, std::string folder = std::string(kDataFolder));

  // A recording started from the window asks first when the sequence has a
  // take.
  bool Asks() const { return Count() > 0; }
  // The question's answer (nothing: cancelled), kept for the recordings
  // that cannot ask; true when the recording is to start.
  bool Answer(std::optional<SecondTake> answer);
  SecondTake Second() const { return second_; }

  // The takes on disk (1 to Count()).
  int Count() const;
  // The take that plays: the one chosen when it exists, otherwise the
  // newest; 0 when the sequence has none.
  int Playing() const;
  // Chooses the take that plays (nothing: the newest).
  void Play(std::optional<int> take) { chosen_ = take; }
  std::optional<int> Chosen() const { return chosen_; }

  // The recording about to start from `drawn` (`beatAtMs` where a beat of
  // the drawn tempo falls), as the kept answer says. A new take plays from
  // then on.
  RecordingPlan Plan(const RecordingSnapshot& drawn, double beatAtMs,
                     const std::vector<TScene1ParamIArray>& presets, const TScene1ParamBorders& borders);

 private:
  int sequence_;
  std::string folder_;
  SecondTake second_ = SecondTake::KeepBoth;
  std::optional<int> chosen_;
};

}  // namespace rv3
