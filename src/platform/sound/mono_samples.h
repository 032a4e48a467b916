// A whole music file decoded into mono samples at the file's own rate, for
// analysis (the beat grid, a waveform) rather than playback. Decoding is
// FileStream's; this only gathers the frames and mixes the two sides.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace rv3::sound {

struct MonoSamples {
  std::vector<float> samples;
  int rate = 0;
};

// Empty when the file cannot be opened or decoded, or when `cancel` (may be
// null) was set meanwhile: a worker thread can be told to stop early.
std::optional<MonoSamples> DecodeMonoSamples(const std::string& path,
                                             const std::atomic<bool>* cancel = nullptr);

}  // namespace rv3::sound
