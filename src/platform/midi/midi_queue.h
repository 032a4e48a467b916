// The bounded hand-over of MIDI messages from the MIDI library's thread to
// the main loop: the receiving thread never waits long and never grows the
// queue without end; what does not fit is counted and dropped.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/midi/midi_message.h"

namespace rv3::midi {

class MidiQueue {
 public:
  explicit MidiQueue(size_t capacity) : capacity_(capacity) { waiting_.reserve(capacity); }

  // From the receiving thread; false (and counted) when the queue is full.
  bool Push(const MidiMessage& message);
  // From the main loop: every waiting message, oldest first, into `out`
  // (cleared first), so that the loop reuses one buffer.
  void TakeAll(std::vector<MidiMessage>& out);
  size_t Dropped() const;

 private:
  const size_t capacity_;
  mutable std::mutex lock_;
  std::vector<MidiMessage> waiting_;
  size_t dropped_ = 0;
};

}  // namespace rv3::midi
