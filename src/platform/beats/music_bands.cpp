// The lookup rounds to the nearest frame; smoothing is a one-pole filter per
// direction, so that an onset's flag turns into a pulse that a frame drawn
// between two analysis frames still sees.
#include "platform/beats/music_bands.h"

#include <algorithm>
#include <cmath>

namespace rv3::beats {

long FrameIndexAt(double hopMs, std::size_t frameCount, double ms) {
  if (!(hopMs > 0.0) || !std::isfinite(ms)) return -1;
  const double at = std::floor(ms / hopMs + 0.5);
  if (at < 0.0 || at >= static_cast<double>(frameCount)) return -1;
  return static_cast<long>(at);
}

bool Silent(const MusicBands& bands) {
  return std::all_of(bands.Frames.begin(), bands.Frames.end(),
                     [](const BandsFrame& f) { return f.Loudness == 0.0f; });
}

const BandsFrame& BandsAt(const MusicBands& bands, double ms) {
  static const BandsFrame silence;
  const long k = FrameIndexAt(bands.HopMs, bands.Frames.size(), ms);
  return k < 0 ? silence : bands.Frames[static_cast<std::size_t>(k)];
}

namespace {

// The share of the distance to the target covered in one hop.
float Step(double hopMs, double timeMs) {
  return timeMs > 0.0 ? static_cast<float>(1.0 - std::exp(-hopMs / timeMs)) : 1.0f;
}

}  // namespace

LevelFollower::LevelFollower(double hopMs, double attackMs, double releaseMs)
    : rise_(Step(hopMs, attackMs)), fall_(Step(hopMs, releaseMs)) {}

float LevelFollower::Follow(float target) {
  level_ += (target > level_ ? rise_ : fall_) * (target - level_);
  return level_;
}

std::vector<float> Smoothed(const std::vector<float>& levels, double hopMs, double attackMs,
                            double releaseMs) {
  LevelFollower follower(hopMs, attackMs, releaseMs);
  std::vector<float> out(levels.size());
  for (std::size_t k = 0; k < levels.size(); ++k) out[k] = follower.Follow(levels[k]);
  return out;
}

}  // namespace rv3::beats
