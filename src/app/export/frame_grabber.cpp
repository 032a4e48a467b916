// The frame grabber: asynchronous reads where the device offers them.
#include "app/export/frame_grabber.h"

#include <stdexcept>

namespace rv3 {

// The back-buffer reader is created on the first Capture only; when CreateBackBufferReader gives
// null, readerTried_ keeps it from being asked again and every frame takes the synchronous
// ReadBackBuffer path below.
void FrameGrabber::Capture(gfx::IDirect3DDevice8& device) {
  if (!readerTried_) {
    readerTried_ = true;
    reader_ = gfx::CreateBackBufferReader(&device, kReadDepth);
  }
  if (reader_) {
    // With Depth reads already in flight, the oldest is finished and delivered before a new one
    // starts, so frames reach the queue in presentation order.
    if (reader_->Pending() == reader_->Depth()) FinishOldest();
    if (!reader_->Start()) throw std::runtime_error("cannot read the back buffer");
    return;
  }
  FramePixels frame = TakeBuffer();
  std::string error;
  if (!ReadBackBuffer(device, frame, error)) throw std::runtime_error(error);
  Deliver(std::move(frame));
}

void FrameGrabber::Repeat(uint32_t width, uint32_t height, gfx::D3DFORMAT format) {
  // Reads still in flight are delivered first, so the repeat lands after the frame it repeats.
  Flush();
  FramePixels frame;  // no pixels: the writer repeats its previous frame
  // Before any delivery a black frame is built: pitch * height zero bytes.
  if (!delivered_) {
    frame.width = width;
    frame.height = height;
    frame.format = format;
    frame.pitch = PackedPitch(width, format);
    frame.bytes.assign(frame.pitch * height, 0);
  }
  Deliver(std::move(frame));
}

void FrameGrabber::Flush() {
  while (reader_ && reader_->Pending() > 0) FinishOldest();
}

void FrameGrabber::FinishOldest() {
  FramePixels frame = TakeBuffer();
  if (!reader_->Finish(frame.bytes, frame.width, frame.height, frame.format))
    throw std::runtime_error("cannot read the back buffer");
  frame.pitch = PackedPitch(frame.width, frame.format);
  Deliver(std::move(frame));
}

// Reuses memory: a spare that came back from the encoder, or the last dropped frame's buffer.
FramePixels FrameGrabber::TakeBuffer() { return queue_ ? queue_->TakeSpare() : std::move(dropped_); }

void FrameGrabber::Deliver(FramePixels frame) {
  delivered_ = true;
  if (queue_)
    queue_->Push(std::move(frame));
  else
    dropped_ = std::move(frame);  // its memory serves the next frame
}

}  // namespace rv3
