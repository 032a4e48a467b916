// Helpers of the sound tests: writing small music files with libsndfile,
// decoding them the same way for reference, and reading what SDL's disk audio
// driver wrote (raw 32-bit float stereo).
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace rv3::testing {

// A phrase that is never silent and never repeats within its length: each
// side its own gliding tone, so a shifted copy cannot pass for the start.
inline std::vector<float> TestSignal(int rate, int channels, double seconds) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> out(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    for (int c = 0; c < channels; ++c) {
      const double f = 220.0 * (c + 1) + 300.0 * t;
      out[i * channels + c] = static_cast<float>(0.4 * std::sin(2 * M_PI * f * t + 0.5 + c));
    }
  }
  return out;
}

// format: SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ...
inline bool WriteSoundFile(const std::filesystem::path& path, int format, int rate, int channels,
                           const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
  const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  return sf_close(f) == 0 && ok;
}

struct Decoded {
  int rate = 0, channels = 0;
  std::vector<float> samples;  // interleaved
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

inline Decoded DecodeSoundFile(const std::filesystem::path& path) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
  if (!f) return d;
  d.rate = info.samplerate;
  d.channels = info.channels;
  std::vector<float> chunk(4096 * info.channels);
  for (;;) {
    const sf_count_t got = sf_readf_float(f, chunk.data(), 4096);
    if (got <= 0) break;
    d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  sf_close(f);
  return d;
}

// The stereo float frames SDL's disk driver wrote.
inline std::vector<float> ReadDiskOutput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// Waits until the disk driver has written at least `frames` stereo float
// frames (it writes in real time); false after `limit`.
inline bool WaitForDiskOutput(const std::filesystem::path& path, size_t frames,
                              std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const uintmax_t bytes = frames * 2 * sizeof(float);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size >= bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Index of the first frame from `from` on whose samples are not all zero;
// the frame count when there is none.
inline size_t FirstSoundingFrame(const std::vector<float>& stereo, size_t from = 0) {
  const size_t frames = stereo.size() / 2;
  for (size_t i = from; i < frames; ++i)
    if (stereo[2 * i] != 0.0f || stereo[2 * i + 1] != 0.0f) return i;
  return frames;
}

// Whether `count` frames of `a` from frame `at` equal the first frames of `b`.
inline bool FramesEqual(const std::vector<float>& a, size_t at, const std::vector<float>& b, size_t count) {
  if ((at + count) * 2 > a.size() || count * 2 > b.size()) return false;
  return std::equal(b.begin(), b.begin() + count * 2, a.begin() + at * 2);
}

}  // namespace rv3::testing
