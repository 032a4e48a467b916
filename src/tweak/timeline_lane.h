// A lane of timed marks under the timeline's entries whose events a layer
// above the session keeps (the performance's recording): what the panel draws
// of each mark, which mark lies under the pointer, and the edits the timeline
// makes to them. Reading, writing and undoing the events are the owner's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tweak/timeline_beats.h"
#include "tweak/timeline_view.h"

namespace rv3 {

struct LaneMark {
  uint32_t Ms = 0;
  std::string Caption;          // what the event does, in a few words
  std::optional<double> Value;  // the one value that can be changed, when it has one
  double Low = 0, High = 0;     // where Value may go (equal: anywhere)
};

class TimelineLane {
 public:
  virtual ~TimelineLane() = default;
  // Once a turn of the application's loop (`now`: the tick counter): the
  // lane reads its file again when it changed on disk.
  virtual void Poll(uint32_t now) = 0;
  // In time order.
  virtual const std::vector<LaneMark>& Marks() const = 0;
  // The file the marks come from; empty when there is none.
  virtual const std::string& File() const = 0;
  // Why the file did not read (the reader's message); empty when it did.
  virtual const std::string& Problem() const = 0;

  // Each edit is one undo step. Move returns the mark's place in time order
  // once moved; SetValue returns why a value was refused, or nothing.
  virtual int Move(int mark, uint32_t ms) = 0;
  virtual void Remove(int mark) = 0;
  virtual std::string SetValue(int mark, double value) = 0;

  // The marks differ from the file's as last read or saved.
  virtual bool Unsaved() const = 0;
  // Writes the file whole; why it could not, or nothing.
  virtual std::string Save() = 0;
};

// The mark nearest the lane's pixel `x` within `grabPixels`, -1 when none;
// of marks at one place, the last.
int LaneMarkAt(const std::vector<LaneMark>& marks, const TimelineView& view, double x, double grabPixels);

// A mark being dragged: it follows the pointer's move from where the drag
// began, its time snapped as an entry's start snaps, within 0 and the show's
// end; with the pointer where the drag began it stays where it was.
struct MarkDrag {
  int Mark = -1;
  uint32_t OriginalMs = 0;
  double GrabMs = 0;
  uint32_t Ms = 0;  // where it is drawn now
};
uint32_t DraggedMarkMs(const MarkDrag& drag, double pointerMs, const TimelineBeats& beats, SnapMode mode,
                       uint32_t lengthMs);

}  // namespace rv3
