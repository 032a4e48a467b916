// A swap of two vectors under a short lock: the receiver appends, the main
// loop takes the whole batch.
#include "platform/midi/midi_queue.h"

namespace rv3::midi {

bool MidiQueue::Push(const MidiMessage& message) {
  std::lock_guard hold(lock_);
  if (waiting_.size() >= capacity_) {
    ++dropped_;
    return false;
  }
  waiting_.push_back(message);
  return true;
}

void MidiQueue::TakeAll(std::vector<MidiMessage>& out) {
  out.clear();
  std::lock_guard hold(lock_);
  out.swap(waiting_);
  waiting_.reserve(capacity_);
}

size_t MidiQueue::Dropped() const {
  std::lock_guard hold(lock_);
  return dropped_;
}

}  // namespace rv3::midi
