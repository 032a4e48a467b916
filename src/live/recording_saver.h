// Saving a recording under way without holding up the frames: the recorder
// hands over only the events recorded since its last save; a worker thread
// turns them into lines, appends them to the text it keeps and replaces the
// file whole with it. So a save costs the main thread a copy of a few
// seconds of events, however long the recording has grown, and the file on
// the disk is always one whole save. What is recorded is the recorder's.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "performance/recording_file.h"

namespace rv3 {

class RecordingSaver {
 public:
  RecordingSaver() = default;
  // Writes what was handed over and stops the worker.
  ~RecordingSaver();
  RecordingSaver(const RecordingSaver&) = delete;
  RecordingSaver& operator=(const RecordingSaver&) = delete;

  // A new recording into `file` starting as `start` (a snapshot, or a take
  // added to), written at once, on this thread, so that a file that cannot
  // be written is known before the first event; unless `writeNow` is false
  // (a take written over stays until the first Save). Returns 0 or the
  // write's error code.
  int Begin(const std::string& file, const Recording& start, const TScene1ParamBorders& borders,
            bool writeNow = true);
  // Appends `events` (those recorded since the last hand-over) and writes the
  // file whole again, on the worker.
  void Save(std::vector<RecordedEvent> events);
  // Waits until everything handed over is on the disk; returns 0 or the
  // error code of the last write.
  int Flush();
  // The error code of a write on the worker that has not been reported yet
  // (0 for none), so that the recorder can say so once.
  int TakeError();

 private:
  void Run();

  TScene1ParamBorders borders_;  // a copy: the show's may be read again meanwhile
  std::string file_;
  std::string text_;  // the file as last written; the worker's alone after Begin

  std::mutex mutex_;
  std::condition_variable wake_;  // work handed over, or quit
  std::condition_variable idle_;  // a write done
  std::vector<RecordedEvent> pending_;
  bool saveWanted_ = false;
  bool writing_ = false;
  bool quit_ = false;
  int lastError_ = 0;
  int unreportedError_ = 0;
  std::thread worker_;
};

}  // namespace rv3
