// Entry time of a sequence entry: factor, modulation, offset.
#include "render/entry_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rv3 {

namespace {

// Far inside int64 so that a sum or a product of two such values is checked
// without overflow; far beyond any 32-bit result.
constexpr int64_t kLimit = int64_t{1} << 62;

int64_t Saturate(int64_t v) { return std::clamp(v, -kLimit, kLimit); }

// Rounds to nearest, ties to even, and saturates.
int64_t RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= static_cast<double>(kLimit)) return kLimit;
  if (r <= -static_cast<double>(kLimit)) return -kLimit;
  return static_cast<int64_t>(r);
}

int64_t TruncToInt(float v) {
  const double t = std::trunc(static_cast<double>(v));
  if (t >= static_cast<double>(kLimit)) return kLimit;
  if (t <= -static_cast<double>(kLimit)) return -kLimit;
  return static_cast<int64_t>(t);
}

// An argument of magnitude 2^63 or more counts as having sine and cosine 0.
double Wave(bool cosine, double arg) {
  if (!(std::fabs(arg) < 9223372036854775808.0)) return 0;
  return cosine ? std::cos(arg) : std::sin(arg);
}

int64_t MulSaturated(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? -kLimit : kLimit;
  return Saturate(r);
}

}  // namespace

EntryTimes ComputeEntryTimes(const TScene1SeqEntry& e, uint32_t runningTime) {
  const double running = static_cast<double>(runningTime);
  int64_t t = RoundToInt(running * static_cast<double>(e.TimeFactor));
  switch (e.TimeMod) {
    case 1:
    case 2:
      t = RoundToInt(Wave(e.TimeMod == 2, running * static_cast<double>(e.ModFreq)) *
                         static_cast<double>(e.ModAmp) +
                     static_cast<double>(t));
      break;
    case 3: {
      const int64_t stepLength = TruncToInt(e.ModFreq);
      if (stepLength != 0) {
        const int64_t since = static_cast<int64_t>(runningTime) - static_cast<int64_t>(e.WindowStart);
        t = Saturate(t + MulSaturated(since / stepLength, TruncToInt(e.ModAmp)));
      }
      break;
    }
    default:
      break;
  }
  const int64_t withOffset = std::max<int64_t>(0, t + e.TimeOffset);
  EntryTimes out;
  out.EntryTime = static_cast<uint32_t>(std::clamp<int64_t>(t, 0, std::numeric_limits<uint32_t>::max()));
  out.SceneTime = static_cast<int32_t>(std::min<int64_t>(withOffset, std::numeric_limits<int32_t>::max()));
  return out;
}

}  // namespace rv3
