// A capture device on SDL2 audio: mono float samples at the rate the device
// gives, with the smallest buffer it takes, each block handed over on SDL's
// audio thread with the moment it arrived. Analysing the samples is the beats
// layer's business.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rv3::sound {

// The buffer asked of a capture device, in sample frames; a device that
// cannot go this low gives its smallest.
inline constexpr int kSmallestCaptureFrames = 64;

struct CaptureFormat {
  std::string Device;  // the device's name as SDL knows it, or the default's
  int Rate = 0;
  int BufferFrames = 0;
  double BufferMs() const { return Rate > 0 ? 1000.0 * BufferFrames / Rate : 0.0; }
};

// Called on SDL's audio thread for each block: `arrivedSeconds` is the
// steady clock's reading (SteadySeconds) when the block was handed over.
using CaptureConsumer = std::function<void(const float* samples, std::size_t count, double arrivedSeconds)>;

// The steady clock in seconds, the one capture blocks are stamped with.
double SteadySeconds();

class AudioCapture {
 public:
  // Opens `device` (empty: the system's default input), paused, so that the
  // consumer can make ready for the format. Null when it cannot be opened,
  // with the reason in `error`.
  static std::unique_ptr<AudioCapture> Open(const std::string& device, CaptureConsumer consumer,
                                            std::string& error);
  virtual ~AudioCapture() = default;
  virtual const CaptureFormat& Format() const = 0;
  // Lets the blocks flow to the consumer.
  virtual void Start() = 0;
};

}  // namespace rv3::sound
