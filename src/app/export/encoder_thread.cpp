// The encoder thread's loop: each frame, then the music up to its end.
#include "app/export/encoder_thread.h"

#include "platform/system/thread_priority.h"

namespace rv3 {

// thread_ is the last member, so the queue and the other fields exist before Run starts on the new
// thread.
EncoderThread::EncoderThread(MediaWriter& writer, MusicTrack* music, int fps)
    : writer_(writer), music_(music), fps_(fps), thread_([this] { Run(); }) {}

// Closing the queue ends Run's loop once the queued frames are written; join then waits for it.
void EncoderThread::Stop() {
  queue_.Close();
  if (thread_.joinable()) thread_.join();
}

void EncoderThread::RethrowError() {
  if (error_) std::rethrow_exception(error_);
}

void EncoderThread::Run() {
  LowerThisThreadsPriority();
  try {
    std::vector<float> samples;
    long long frames = 0;
    uint64_t audioDone = 0;
    while (std::optional<FramePixels> f = queue_.Pop()) {
      writer_.WriteFrame(*f);
      queue_.GiveBack(std::move(*f));
      ++frames;
      if (music_) {
        // Audio is cut at each frame's end from the running total: at 44100 Hz and 30 fps, frame 1
        // ends at sample 1470 and frame 2 at 2940, with no drift.
        const uint64_t audioEnd = uint64_t(frames) * uint64_t(music_->Rate()) / uint64_t(fps_);
        music_->Read(size_t(audioEnd - audioDone), samples);
        writer_.WriteAudio(samples.data(), size_t(audioEnd - audioDone));
        audioDone = audioEnd;
      }
    }
  } catch (...) {
    // The error is kept for RethrowError, and the queue is closed so the renderer stops queueing
    // frames.
    error_ = std::current_exception();
    failed_ = true;
    queue_.Close();
  }
}

}  // namespace rv3
