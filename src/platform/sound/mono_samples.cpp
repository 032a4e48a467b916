// Decoding a file to mono: opened once to learn its rate, then read through
// at that rate so that nothing is resampled; left and right are averaged.
#include "platform/sound/mono_samples.h"

#include "platform/sound/file_stream.h"

namespace rv3::sound {

std::optional<MonoSamples> DecodeMonoSamples(const std::string& path, const std::atomic<bool>* cancel) {
  constexpr int kAnyRate = 44100;
  auto probe = FileStream::Open(path, kAnyRate);
  if (!probe) return std::nullopt;
  MonoSamples mono;
  mono.rate = probe->FileRate();
  probe.reset();
  auto stream = FileStream::Open(path, mono.rate);
  if (!stream) return std::nullopt;
  constexpr size_t kChunk = 65536;
  std::vector<float> stereo;
  for (;;) {
    if (cancel && cancel->load()) return std::nullopt;
    stereo.clear();
    const size_t frames = stream->Read(kChunk, stereo);
    for (size_t i = 0; i < frames; ++i) mono.samples.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
    if (frames < kChunk) break;
  }
  return mono;
}

}  // namespace rv3::sound
