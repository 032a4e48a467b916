// The show's music as the export's audio: decoded by the sound layer's file
// decoder at the file's own rate, from a start time on, with silence after
// its end so that the audio lasts as long as the video.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/file_stream.h"

namespace rv3 {

class MusicTrack {
 public:
  // Null when the file cannot be decoded.
  static std::unique_ptr<MusicTrack> Open(const std::string& path, uint32_t fromMs);

  int Rate() const { return rate_; }
  // Appends `frames` stereo float frames to `out` (cleared first).
  void Read(size_t frames, std::vector<float>& out);

 private:
  MusicTrack() = default;
  std::unique_ptr<sound::FileStream> stream_;
  int rate_ = 0;
  bool ended_ = false;
};

}  // namespace rv3
