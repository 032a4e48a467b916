// The music's bands as a table over time: per analysis frame the smoothed
// levels of four bands, an onset flag per band and the overall loudness, each
// level 0 to 1 (1 is the band's loudest moment in the file). Looking a time
// up keeps no state, so a show run, an export and the web player read the
// same values at the same time; making the table is band_analysis's business.
#pragma once

#include <array>
#include <vector>

namespace rv3::beats {

enum class Band { Bass, LowMid, HighMid, High };
inline constexpr int kBandCount = 4;
// The bands' frequency limits in Hz: band b runs from kBandEdgesHz[b] up to
// kBandEdgesHz[b + 1].
inline constexpr std::array<double, kBandCount + 1> kBandEdgesHz{20.0, 150.0, 1000.0, 5000.0, 20000.0};
// How fast a band's level follows its rise and its fall.
inline constexpr double kBandAttackMs = 5.0;
inline constexpr double kBandReleaseMs = 100.0;

struct BandsFrame {
  std::array<float, kBandCount> Level{};
  std::array<bool, kBandCount> Onset{};
  float Loudness = 0.0f;
};

// Frame k holds the sound around k * HopMs; no frames for a missing music
// file, frames of nothing but 0 for a silent one.
struct MusicBands {
  double HopMs = 0.0;
  std::vector<BandsFrame> Frames;
};

// True for no frames, or frames of nothing but 0: nothing to follow.
bool Silent(const MusicBands& bands);

// The frame nearest to `ms`; a silent frame before the music and after it.
const BandsFrame& BandsAt(const MusicBands& bands, double ms);
// The index of that frame, or -1 when the time lies outside the frames.
long FrameIndexAt(double hopMs, std::size_t frameCount, double ms);

// One level followed hop by hop: towards a higher target with time constant
// attackMs, towards a lower one with releaseMs; a time of 0 follows at once.
class LevelFollower {
 public:
  LevelFollower(double hopMs, double attackMs, double releaseMs);
  float Follow(float target);
  float Level() const { return level_; }

 private:
  float rise_, fall_, level_ = 0.0f;
};

// `levels` (one a hop of `hopMs`) followed by a level that rises towards a
// higher value with time constant attackMs and falls towards a lower one
// with releaseMs; a time of 0 follows at once.
std::vector<float> Smoothed(const std::vector<float>& levels, double hopMs, double attackMs,
                            double releaseMs);

}  // namespace rv3::beats
