// The device is opened for float mono at 44.1 kHz, letting SDL change the rate
// and the buffer but converting anything else; closing it stops SDL's thread
// before the consumer goes away.
#include "platform/sound/audio_capture.h"

#include <SDL.h>

#include <chrono>

namespace rv3::sound {
namespace {

constexpr int kWantedRate = 44100;

// Captures through an SDL capture device whose callback runs on SDL's audio thread and hands each
// block straight to the consumer, stamped with SteadySeconds.
class SdlAudioCapture final : public AudioCapture {
 public:
  explicit SdlAudioCapture(CaptureConsumer consumer) : consumer_(std::move(consumer)) {}
  ~SdlAudioCapture() override {
    // Closing the device first stops SDL's callback thread, and consumer_ is destroyed only after
    // this body, so no block reaches a consumer that is gone.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // On any failure, subsystem_ stays as set, so the destructor still balances SDL_InitSubSystem.
  bool Open(const std::string& name, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kSmallestCaptureFrames;
    want.callback = &SdlAudioCapture::Arrived;
    want.userdata = this;
    // The second argument opens a capture device. Rate and buffer size may differ from what was
    // asked (have holds the result); format and channels are converted by SDL, so blocks are
    // always mono float.
    device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    format_.Device = name.empty() ? "the default input" : name;
    format_.Rate = have.freq;
    format_.BufferFrames = have.samples;
    return true;
  }

  void Start() override { SDL_PauseAudioDevice(device_, 0); }

  const CaptureFormat& Format() const override { return format_; }

 private:
  static void SDLCALL Arrived(void* self, Uint8* stream, int bytes) {
    // The clock is read first, before the consumer runs, so the stamp is the hand-over time and
    // not the end of processing.
    const double now = SteadySeconds();
    auto* capture = static_cast<SdlAudioCapture*>(self);
    capture->consumer_(reinterpret_cast<const float*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(float), now);
  }

  CaptureConsumer consumer_;
  CaptureFormat format_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
};

}  // namespace

double SteadySeconds() {
  using Clock = std::chrono::steady_clock;
  // Seconds since the steady clock's epoch: only differences between readings mean anything.
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::unique_ptr<AudioCapture> AudioCapture::Open(const std::string& device, CaptureConsumer consumer,
                                                 std::string& error) {
  auto capture = std::make_unique<SdlAudioCapture>(std::move(consumer));
  if (!capture->Open(device, error)) return nullptr;
  return capture;
}

}  // namespace rv3::sound
