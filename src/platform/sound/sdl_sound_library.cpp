// SoundLibrary on an SDL audio device fed through its queue (no callback, no
// thread of ours): BASS_Update decodes and queues until about the buffer
// length waits ahead of the output. One stream plays at a time.
#include "platform/sound/sdl_sound_library.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/sound/cpu_meter.h"
#include "platform/sound/file_stream.h"

namespace rv3::sound {
namespace {

constexpr uint32_t kVersion18 = 0x00080001;  // major 1 in the low half, minor 8 in the high half
constexpr float kDefaultBufferSeconds = 0.5f;
constexpr float kLongestBufferSeconds = 10.0f;
constexpr uint32_t kDefaultRate = 44100;
constexpr Uint16 kDeviceFrames = 1024;  // the device's own transfer size, about 23 ms
constexpr size_t kFrameBytes = FileStream::kOutputChannels * sizeof(float);

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

struct Stream {
  std::unique_ptr<FileStream> file;
  // Decoded frames not yet queued, in output format.
  std::vector<float> pending;
  // Nothing of the stream has been queued since it was opened or rewound, so
  // `pending` holds its first frames and a restart can keep them.
  bool atStart = true;
};

// The whole state of the library.
struct SdlSound {
  float bufferSeconds = kDefaultBufferSeconds;
  bool audioSubsystem = false;
  SDL_AudioDeviceID device = 0;
  int rate = 0;
  std::map<HSTREAM, Stream> streams;
  HSTREAM nextHandle = 1;
  HSTREAM playing = 0;
  // Frames of the playing stream passed to the queue (or skipped) since its
  // start, for its position; and the time the next restart skips to.
  uint64_t playedFromStart = 0;
  uint32_t nextStartMs = 0;
  CpuMeter cpu;
};

class SdlSoundLibrary final : public SoundLibrary {
 public:
  ~SdlSoundLibrary() override { BASS_Free(); }

  uint32_t BASS_GetVersion() override { return kVersion18; }

  bool BASS_SetBufferLength(float seconds) override {
    if (!(seconds > 0)) return false;
    s_.bufferSeconds = std::min(seconds, kLongestBufferSeconds);
    return true;
  }

  // device -1 is the default output, 1.. the outputs SDL lists. The flags
  // need no action: the system volume is never touched, and the library has
  // no update thread in any case. The window is not needed by SDL.
  bool BASS_Init(int device, uint32_t frequency, uint32_t /*flags*/, void* /*window*/) override {
    if (s_.device != 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    s_.audioSubsystem = true;

    const char* name = nullptr;
    if (device > 0) {
      name = SDL_GetAudioDeviceName(device - 1, 0);
      if (!name) return CloseOutput();
    } else if (device != -1) {
      return CloseOutput();
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(frequency != 0 ? frequency : kDefaultRate);
    want.format = AUDIO_F32SYS;
    want.channels = FileStream::kOutputChannels;
    want.samples = kDeviceFrames;
    want.callback = nullptr;  // fed by SDL_QueueAudio
    SDL_AudioSpec got{};
    s_.device = SDL_OpenAudioDevice(name, 0, &want, &got, 0);
    if (s_.device == 0) return CloseOutput();
    s_.rate = got.freq;
    s_.cpu.Reset(Now());
    return true;  // opened paused: BASS_Start begins the output
  }

  HSTREAM BASS_StreamCreateFile(bool fromMemory, const char* file, uint32_t offset, uint32_t length,
                                uint32_t /*flags*/) override {
    // Only whole files are streamed.
    if (s_.device == 0 || fromMemory || !file || offset != 0 || length != 0) return 0;
    std::unique_ptr<FileStream> decoded = FileStream::Open(file, s_.rate);
    if (!decoded) return 0;
    const HSTREAM handle = s_.nextHandle++;
    s_.streams[handle].file = std::move(decoded);
    return handle;
  }

  bool BASS_StreamPreBuf(HSTREAM handle) override {
    Stream* stream = Find(handle);
    if (!stream) return false;
    const double begin = Now();
    const size_t have = stream->pending.size() / FileStream::kOutputChannels;
    const size_t want = BufferFrames();
    if (have < want) stream->file->Read(want - have, stream->pending);
    s_.cpu.AddBusy(begin, Now());
    return true;
  }

  bool BASS_Start() override {
    if (s_.device == 0) return false;
    SDL_PauseAudioDevice(s_.device, 0);
    return true;
  }

  bool BASS_StreamPlay(HSTREAM handle, bool flush, uint32_t /*flags*/) override {
    Stream* stream = Find(handle);
    if (!stream) return false;
    if (s_.playing != handle) SDL_ClearQueuedAudio(s_.device);  // the other stream stops
    if (flush) {
      SDL_ClearQueuedAudio(s_.device);
      s_.playedFromStart = 0;
      if (!stream->atStart) {
        stream->pending.clear();
        stream->atStart = true;
        if (!stream->file->Rewind()) {
          s_.playing = 0;
          return false;
        }
      }
      if (s_.nextStartMs > 0)
        SkipTo(*stream, uint64_t{std::exchange(s_.nextStartMs, 0u)} * static_cast<uint64_t>(s_.rate) / 1000);
    }
    s_.playing = handle;
    return true;
  }

  uint32_t PlayedMilliseconds() {
    if (s_.device == 0 || s_.playing == 0 || s_.rate <= 0) return 0;
    const uint64_t waiting = SDL_GetQueuedAudioSize(s_.device) / kFrameBytes;
    const uint64_t played = s_.playedFromStart > waiting ? s_.playedFromStart - waiting : 0;
    return static_cast<uint32_t>(played * 1000 / static_cast<uint64_t>(s_.rate));
  }

  void StartNextPlayAt(uint32_t milliseconds) {
    s_.nextStartMs = milliseconds;
  }

  // False once the output device has gone (unplugged, or its server ended):
  // SDL then reports it stopped, which a device of ours never is otherwise
  // (it is paused or playing). Nothing more is queued on it.
  bool BASS_Update() override {
    if (s_.device == 0) return false;
    if (SDL_GetAudioDeviceStatus(s_.device) == SDL_AUDIO_STOPPED) return false;
    Stream* stream = Find(s_.playing);
    if (!stream) return true;
    const double begin = Now();
    Feed(*stream);
    s_.cpu.AddBusy(begin, Now());
    return true;
  }

  float BASS_GetCPU() override { return s_.device == 0 ? 0.0f : s_.cpu.Percent(Now()); }

  bool BASS_Pause() override {
    if (s_.device == 0) return false;
    SDL_PauseAudioDevice(s_.device, 1);
    return true;
  }

  // Output paused and the queue emptied; the playing stream stops where its
  // decoding had got to (what was queued and not yet heard is dropped).
  bool BASS_Stop() override {
    if (s_.device == 0) return false;
    SDL_PauseAudioDevice(s_.device, 1);
    SDL_ClearQueuedAudio(s_.device);
    s_.playing = 0;
    return true;
  }

  bool BASS_Free() override {
    if (s_.device == 0) return false;
    CloseOutput();
    return true;
  }

 private:
  Stream* Find(HSTREAM handle) {
    if (s_.device == 0 || handle == 0) return nullptr;
    auto it = s_.streams.find(handle);
    return it == s_.streams.end() ? nullptr : &it->second;
  }

  // Decodes and drops the stream's first `frame` frames.
  void SkipTo(Stream& stream, uint64_t frame) {
    stream.pending.clear();
    stream.atStart = false;
    std::vector<float> dropped;
    while (s_.playedFromStart < frame) {
      dropped.clear();
      const size_t got = stream.file->Read(static_cast<size_t>(std::min<uint64_t>(frame - s_.playedFromStart, 65536)), dropped);
      if (got == 0) break;
      s_.playedFromStart += got;
    }
  }

  size_t BufferFrames() const { return static_cast<size_t>(std::lround(s_.bufferSeconds * s_.rate)); }

  // Tops the device queue up to the buffer length: first the frames decoded
  // ahead, then fresh ones, each chunk queued as soon as it is decoded so that
  // the output need not wait for the whole top-up (after a restart).
  void Feed(Stream& stream) {
    constexpr size_t kChunkFrames = 4096;
    const size_t target = BufferFrames();
    size_t queued = SDL_GetQueuedAudioSize(s_.device) / kFrameBytes;
    while (queued < target) {
      const size_t need = target - queued;
      if (stream.pending.empty()) stream.file->Read(std::min(need, kChunkFrames), stream.pending);
      const size_t frames = std::min(need, stream.pending.size() / FileStream::kOutputChannels);
      if (frames == 0) return;  // the end of the file
      const size_t samples = frames * FileStream::kOutputChannels;
      SDL_QueueAudio(s_.device, stream.pending.data(), static_cast<Uint32>(frames * kFrameBytes));
      stream.pending.erase(stream.pending.begin(), stream.pending.begin() + static_cast<ptrdiff_t>(samples));
      stream.atStart = false;
      s_.playedFromStart += frames;
      queued += frames;
    }
  }

  // Releases everything; false, so that a failed BASS_Init can return it.
  bool CloseOutput() {
    s_.streams.clear();
    s_.playing = 0;
    if (s_.device != 0) SDL_CloseAudioDevice(s_.device);
    s_.device = 0;
    s_.rate = 0;
    if (s_.audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_.audioSubsystem = false;
    return false;
  }

  SdlSound s_;
};

}  // namespace

std::unique_ptr<SoundLibrary> CreateSdlSoundLibrary() { return std::make_unique<SdlSoundLibrary>(); }

uint32_t PlayedMilliseconds(SoundLibrary& library) {
  auto* sdl = dynamic_cast<SdlSoundLibrary*>(&library);
  return sdl ? sdl->PlayedMilliseconds() : 0;
}

void StartNextPlayAt(SoundLibrary& library, uint32_t milliseconds) {
  if (auto* sdl = dynamic_cast<SdlSoundLibrary*>(&library)) sdl->StartNextPlayAt(milliseconds);
}

}  // namespace rv3::sound
