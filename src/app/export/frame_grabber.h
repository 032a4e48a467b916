// Takes each presented frame off the device and hands the frames, in order,
// to the encoder's queue. On the OpenGL backend the read-back is
// asynchronous (pixel-pack buffers a few frames deep), so the renderer goes
// on with the next frame while the copy completes; on other devices it reads
// at once.
#pragma once

#include <memory>

#include "app/export/frame_queue.h"
#include "platform/gfx/gl/gl_back_buffer_reader.h"

namespace rv3 {

class FrameGrabber {
 public:
  static constexpr size_t kReadDepth = 2;

  // `queue` null: frames are read back and dropped (for measuring).
  explicit FrameGrabber(FrameQueue* queue) : queue_(queue) {}

  // At Present: starts reading the frame. Throws std::runtime_error when the
  // back buffer cannot be read.
  void Capture(gfx::IDirect3DDevice8& device);
  // A frame the engine abandoned shows the previous picture again (a black
  // one of this size and format when there is none yet).
  void Repeat(uint32_t width, uint32_t height, gfx::D3DFORMAT format);
  // Hands over the frames still being read.
  void Flush();

 private:
  void FinishOldest();
  FramePixels TakeBuffer();
  void Deliver(FramePixels frame);

  FrameQueue* queue_;
  std::unique_ptr<gfx::BackBufferReader> reader_;
  bool readerTried_ = false;
  bool delivered_ = false;
  FramePixels dropped_;  // without a queue: the last frame, read and dropped
};

}  // namespace rv3
