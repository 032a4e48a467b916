// What the timeline panel draws, as the tweak session hands it over each
// picture: the show's length, entries and timing events, the play head, the
// transport and loop, which entry is edited or dragged, the sequence file's
// state, a live-reload error still waiting to be mended and the recording's
// lane. The panel reads only this record, never the
// session's parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_types.h"
#include "tweak/timeline_lane.h"

namespace rv3 {

struct TimelinePicture {
  uint32_t LengthMs = 0;
  uint32_t RunningTime = 0;
  const std::vector<TScene1SeqEntry>* Entries = nullptr;
  const std::vector<TScene1TimingEvent>* TimingEvents = nullptr;
  bool WholeShow = false;
  bool Paused = false;
  bool Looping = false;
  uint32_t LoopStart = 0, LoopEnd = 0;
  int EditedEntry = -1;
  int DraggedEntry = -1;
  bool Unsaved = false;
  const std::string* Status = nullptr;  // what the last save did
  // A data file that did not read again, until it does: its message (the
  // first file's, with how many more there are); empty when none.
  std::string ReloadError;
  // The recording's lane: its marks (none without a lane), why its file did
  // not read, the selected mark and the one being dragged, drawn at DragMs.
  const std::vector<LaneMark>* LaneMarks = nullptr;
  std::string LaneProblem;
  int SelectedMark = -1;
  int DraggedMark = -1;
  uint32_t DragMs = 0;
};

}  // namespace rv3
