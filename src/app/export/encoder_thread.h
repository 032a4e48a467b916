// The encoder thread beside the renderer: frames come through a small
// bounded queue (the renderer waits when the encoder falls behind), and after
// each frame the music up to that frame's end is encoded too.
#pragma once

#include <atomic>
#include <exception>
#include <thread>

#include "app/export/frame_queue.h"
#include "app/export/media_writer.h"
#include "app/export/music_track.h"

namespace rv3 {

class EncoderThread {
 public:
  static constexpr size_t kQueuedFrames = 3;

  // `music` may be null (no audio stream); both must outlive the thread.
  EncoderThread(MediaWriter& writer, MusicTrack* music, int fps);
  ~EncoderThread() { Stop(); }
  EncoderThread(const EncoderThread&) = delete;
  EncoderThread& operator=(const EncoderThread&) = delete;

  FrameQueue& Queue() { return queue_; }
  // True once writing failed; the queue refuses frames from then on.
  bool Failed() const { return failed_; }
  // Lets the queued frames be written and waits for the thread.
  void Stop();
  // After Stop: rethrows the error that stopped the thread, if any.
  void RethrowError();

 private:
  void Run();

  MediaWriter& writer_;
  MusicTrack* music_;
  int fps_;
  FrameQueue queue_{kQueuedFrames};
  std::exception_ptr error_;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace rv3
