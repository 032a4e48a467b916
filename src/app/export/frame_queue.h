// A small bounded queue of frames between the renderer and the encoder
// thread, and the spare pixel buffers that come back from the encoder so that
// each frame's read-back reuses memory instead of allocating it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "app/headless/frame_pixels.h"

namespace rv3 {

class FrameQueue {
 public:
  explicit FrameQueue(size_t capacity) : capacity_(capacity) {}

  // Waits while the queue is full; false (the frame dropped) once closed.
  bool Push(FramePixels frame) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return closed_ || frames_.size() < capacity_; });
    if (closed_) return false;
    frames_.push_back(std::move(frame));
    notEmpty_.notify_one();
    return true;
  }

  // Waits for the next frame; empty when the queue is closed and drained.
  std::optional<FramePixels> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return closed_ || !frames_.empty(); });
    if (frames_.empty()) return std::nullopt;
    FramePixels f = std::move(frames_.front());
    frames_.pop_front();
    notFull_.notify_one();
    return f;
  }

  // No more frames: Pop drains what is queued, Push refuses.
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    notEmpty_.notify_all();
    notFull_.notify_all();
  }

  void GiveBack(FramePixels frame) {
    std::lock_guard lock(mutex_);
    if (spares_.size() < capacity_ + 2) spares_.push_back(std::move(frame));
  }
  // A used buffer when one has come back, else an empty one.
  FramePixels TakeSpare() {
    std::lock_guard lock(mutex_);
    if (spares_.empty()) return {};
    FramePixels f = std::move(spares_.back());
    spares_.pop_back();
    return f;
  }

 private:
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable notEmpty_, notFull_;
  std::deque<FramePixels> frames_;
  std::vector<FramePixels> spares_;
  bool closed_ = false;
};

}  // namespace rv3
