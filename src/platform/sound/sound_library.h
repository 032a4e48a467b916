// The sound library's call table as the engine uses it: version, output set-up
// without a private thread, file streams fed by an explicit update call,
// pause/stop/start, restart or repositioning of a stream, CPU figure, release.
#pragma once

#include <cstdint>

namespace rv3::sound {

using HSTREAM = uint32_t;

constexpr uint32_t BASS_DEVICE_LEAVEVOL = 32;
constexpr uint32_t BASS_DEVICE_NOTHREAD = 128;

class SoundLibrary {
 public:
  virtual ~SoundLibrary() = default;
  // Low 16 bits major, high 16 bits minor.
  virtual uint32_t BASS_GetVersion() = 0;
  virtual bool BASS_SetBufferLength(float seconds) = 0;
  virtual bool BASS_Init(int device, uint32_t frequency, uint32_t flags, void* window) = 0;
  // 0 on failure.
  virtual HSTREAM BASS_StreamCreateFile(bool fromMemory, const char* file, uint32_t offset, uint32_t length,
                                        uint32_t flags) = 0;
  virtual bool BASS_StreamPreBuf(HSTREAM stream) = 0;
  virtual bool BASS_Start() = 0;
  // flush = true restarts the stream from its first sample.
  virtual bool BASS_StreamPlay(HSTREAM stream, bool flush, uint32_t flags) = 0;
  // Moves the stream to `ms` milliseconds from its first sample; what was
  // queued and not yet heard is dropped. Past the end, the stream is silent.
  virtual bool BASS_ChannelSetPosition(HSTREAM stream, uint32_t ms) = 0;
  virtual bool BASS_Update() = 0;
  virtual float BASS_GetCPU() = 0;
  virtual bool BASS_Pause() = 0;
  virtual bool BASS_Stop() = 0;
  virtual bool BASS_Free() = 0;
};

}  // namespace rv3::sound
