/*
 * Begin sets the file, borders and starting text, writes that text now unless told not to, and
 * starts the worker once. Save only queues events under the mutex and wakes the worker. The worker
 * takes the whole queue, formats it outside the lock onto text_, and rewrites the file. Flush
 * waits until nothing is queued or being written; the destructor flushes, then sets quit and
 * joins.
 */
#include "live/recording_saver.h"

#include <utility>

#include "platform/system/disk_sync.h"

namespace rv3 {

RecordingSaver::~RecordingSaver() {
  // No worker means Begin never ran, so there is nothing to write or stop.
  if (!worker_.joinable()) return;
  Flush();
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

int RecordingSaver::Begin(const std::string& file, const Recording& start, const TScene1ParamBorders& borders,
                          bool writeNow) {
  Flush();  // the worker is idle from here on, until the next Save
  borders_ = borders;
  file_ = file;
  text_ = FormatRecording(start, borders_);
  const int error = writeNow ? ReplaceFileWhole(file_, text_) : 0;
  {
    std::lock_guard lock(mutex_);
    lastError_ = error;
    unreportedError_ = 0;
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  return error;
}

void RecordingSaver::Save(std::vector<RecordedEvent> events) {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty())
      pending_ = std::move(events);
    else
      pending_.insert(pending_.end(), events.begin(), events.end());
    saveWanted_ = true;
  }
  wake_.notify_one();
}

int RecordingSaver::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !saveWanted_ && !writing_; });
  return lastError_;
}

int RecordingSaver::TakeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(unreportedError_, 0);
}

void RecordingSaver::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return saveWanted_ || quit_; });
    if (!saveWanted_) return;
    std::vector<RecordedEvent> events = std::move(pending_);
    pending_.clear();
    saveWanted_ = false;
    writing_ = true;
    // The lock is released while formatting and writing, so Save can queue the next batch
    // meanwhile; writing_ keeps Flush waiting until the write ends.
    lock.unlock();
    for (const RecordedEvent& e : events) text_.append(RecordedEventText(e, borders_)).append("\r\n");
    const int error = ReplaceFileWhole(file_, text_);
    lock.lock();
    writing_ = false;
    lastError_ = error;
    if (error != 0) unreportedError_ = error;
    idle_.notify_all();
  }
}

}  // namespace rv3
