// A click track for the live input's tests: short bursts of bright noise at
// given times in silence, written as the raw float samples that SDL's disk
// audio driver reads as a capture device (SDL_DISKAUDIOFILEIN).
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace rv3::testing {

inline constexpr int kClickTrackRate = 44100;

struct ClickTrack {
  std::vector<std::size_t> ClickSamples;  // where each click starts
  std::vector<float> Samples;
};

// Clicks every `spacingSeconds` from `firstSeconds`, `clicks` of them, then
// a second of silence.
inline ClickTrack MakeClickTrack(int clicks, double firstSeconds, double spacingSeconds) {
  ClickTrack track;
  const double seconds = firstSeconds + clicks * spacingSeconds + 1.0;
  track.Samples.assign(static_cast<std::size_t>(seconds * kClickTrackRate), 0.0f);
  uint32_t seed = 777;
  for (int c = 0; c < clicks; ++c) {
    const auto start =
        static_cast<std::size_t>(std::lround((firstSeconds + c * spacingSeconds) * kClickTrackRate));
    track.ClickSamples.push_back(start);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.005 * kClickTrackRate); ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
      track.Samples[start + i] = 0.9f * std::exp(-static_cast<float>(i) / (0.002f * kClickTrackRate)) * noise;
    }
  }
  return track;
}

// The samples as the raw native floats the disk driver reads.
inline void WriteRawSamples(const std::filesystem::path& file, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
}

}  // namespace rv3::testing
