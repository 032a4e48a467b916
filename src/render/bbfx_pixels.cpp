// The back-buffer effects on a plain block of pixel memory: block moves and
// fills per band or row (modes 1 to 3), one 32-bit read and write per step
// of a walk (modes 4 to 6). No colour is decoded. Locking the back buffer is
// left to BackBufferFx.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "render/back_buffer_fx.h"

namespace rv3 {
namespace {

constexpr uint32_t XRGB(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u + r * 65536 + g * 256 + b; }

inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// A distance in pixels as whole 32-bit units (an odd 16-bit distance loses a pixel).
uint64_t Units(const BbfxArea& a, uint64_t pixels) { return a.PixelBytes == 2 ? pixels / 2 : pixels; }
uint64_t UnitCount(const BbfxArea& a) { return a.Bytes() / 4; }

// Every interval-th band of bandRows rows slides left by shiftPixels. Where
// the last band would take pixels from beyond the area, it takes black.
void BandShift(const BbfxArea& a, uint64_t bandRows, uint32_t interval, uint32_t shiftPixels) {
  if (bandRows == 0) bandRows = 1;
  const uint64_t bands = a.Height / bandRows;
  const uint64_t bandBytes = uint64_t{a.Width} * bandRows * a.PixelBytes;
  const uint64_t shiftBytes = Units(a, shiftPixels) * 4;
  if (shiftBytes == 0) return;
  const uint64_t total = a.Bytes();
  auto slide = [&](uint64_t dst, uint64_t length) {
    const uint64_t src = dst + shiftBytes;
    const uint64_t moved = src < total ? std::min(length, total - src) : 0;
    std::memmove(a.Bits + dst, a.Bits + src, moved);
    std::memset(a.Bits + dst + moved, 0, length - moved);
  };
  // Each band reads only pixels that no earlier band has moved, so when every
  // band takes part they slide together as one block.
  if (interval == 1) return slide(0, bands * bandBytes);
  for (uint64_t b = interval; b <= bands; b += interval) slide((b - 1) * bandBytes, bandBytes);
}

// The first pixels of every interval-th row take the byte value. A fill
// longer than its row runs on into the following rows, up to the area's end.
void Bars(const BbfxArea& a, uint64_t pixels, uint32_t interval, uint8_t value) {
  const uint64_t rowBytes = uint64_t{a.Width} * a.PixelBytes;
  const uint64_t total = a.Bytes();
  const uint64_t fill = pixels * a.PixelBytes;
  for (uint64_t r = interval; r <= a.Height; r += interval) {
    const uint64_t start = (r - 1) * rowBytes;
    std::memset(a.Bits + start, value, std::min(fill, total - start));
  }
}

// Stores v into count (at least 2) units with 16-byte (or, for short runs,
// 8-byte) stores, the last one ending exactly at the end of the run, so
// nothing past it is written.
inline void FillRun(uint8_t* p, uint64_t count, uint32_t v) {
  const uint64_t bytes = 4 * count;
  if (count >= 4) {
    using Quad = uint32_t __attribute__((vector_size(16)));  // GCC and Clang vector type
    const Quad quad = {v, v, v, v};
    for (uint64_t off = 0; off + 16 < bytes; off += 16) std::memcpy(p + off, &quad, 16);
    std::memcpy(p + bytes - 16, &quad, 16);
  } else {
    const uint64_t pair = v * 0x0000000100000001ull;
    std::memcpy(p, &pair, 8);
    std::memcpy(p + bytes - 8, &pair, 8);
  }
}

// Every (width div value)-th step takes a new unit; the steps between repeat
// it. A value above the width (interval 0) samples at every step, as a value
// equal to the width does: the picture stays as it is.
//
// The sampled units are never changed before they are read, so run r (the
// every - 1 steps before the r-th sample) repeats the unit sampled before it.
void Smear(const BbfxArea& a, uint32_t span, uint32_t value) {
  const uint64_t n = UnitCount(a) / span;
  const uint64_t every = a.Width / value;
  if (every <= 1 || n == 0) return;
  const uint64_t stride = uint64_t{span} * 4;
  uint8_t* const bits = a.Bits;  // a local copy: the stores could alias a.Bits itself
  uint32_t held = Load(bits);
  uint64_t s = 0;  // steps done
  if (stride == 4 && every >= 3) {
    // Whole runs of block stores; the sample after each run is only read.
    const uint64_t run = every - 1, runs = n / every;
    uint8_t* p = bits;
    for (uint64_t r = 0; r < runs; ++r, p += 4 * every) {
      FillRun(p, run, held);
      held = Load(p + 4 * run);
    }
    s = runs * every;
  }
  uint64_t sinceSample = s % every;
  for (; s < n; ++s) {
    uint8_t* p = bits + s * stride;
    if (++sinceSample == every) {
      sinceSample = 0;
      held = Load(p);
    } else {
      Store(p, held);
    }
  }
}

// Step s adds XRGB(v, v, v) plus round(interval * s / 100), halves to even.
// With s = 1000m + j the ramp is 10 * interval * m, an even number, plus
// round(interval * j / 100): one table of 1000 entries serves every block.
void Brighten(const BbfxArea& a, uint32_t span, uint32_t interval, uint32_t value) {
  constexpr uint64_t kBlock = 1000;
  const uint64_t n = UnitCount(a) / span;
  const uint32_t colour = XRGB(value, value, value);
  std::array<uint32_t, kBlock> ramp;
  uint64_t q = 0, r = 0;  // interval * j = 100q + r
  for (uint64_t j = 0; j < kBlock; ++j) {
    ramp[j] = static_cast<uint32_t>(q + (r > 50 || (r == 50 && (q & 1))));
    q += interval / 100;
    r += interval % 100;
    if (r >= 100) r -= 100, ++q;
  }
  const uint64_t stride = uint64_t{span} * 4;
  uint8_t* const bits = a.Bits;  // a local copy: the stores could alias a.Bits itself
  for (uint64_t m = 0; kBlock * m <= n; ++m) {
    const uint32_t add = colour + static_cast<uint32_t>(10 * uint64_t{interval} * m);
    const uint64_t first = m == 0 ? 1 : 0;
    const uint64_t last = std::min<uint64_t>(kBlock - 1, n - kBlock * m);
    if (last < first) continue;
    uint8_t* p = bits + (kBlock * m + first - 1) * stride;  // the unit of the block's first step
    const uint32_t* t = ramp.data() + first;
    const uint64_t count = last - first + 1;
    if (stride == 4) {
      for (uint64_t j = 0; j < count; ++j) Store(p + 4 * j, Load(p + 4 * j) + add + t[j]);
    } else {
      for (uint64_t j = 0; j < count; ++j) Store(p + stride * j, Load(p + stride * j) + add + t[j]);
    }
  }
}

void Threshold(const BbfxArea& a, uint32_t span, uint32_t interval, uint32_t value) {
  const uint64_t n = UnitCount(a) / span;
  const uint32_t bright = XRGB(value, value, value), dark = XRGB(0, 0, 0);
  // Unsigned comparison through signed ones, and a mask instead of a branch,
  // so that the walk over consecutive units runs in vector registers.
  const int32_t limit = static_cast<int32_t>(interval ^ 0x80000000u);
  const uint32_t lift = bright - dark;
  auto pick = [&](uint32_t u) {
    const uint32_t above = static_cast<int32_t>(u ^ 0x80000000u) > limit ? ~0u : 0u;
    return dark + (above & lift);
  };
  const uint64_t stride = uint64_t{span} * 4;
  uint8_t* const bits = a.Bits;  // a local copy: the stores could alias a.Bits itself
  if (stride == 4) {
    for (uint64_t i = 0; i < n; ++i) Store(bits + 4 * i, pick(Load(bits + 4 * i)));
  } else {
    for (uint64_t i = 0; i < n; ++i) Store(bits + stride * i, pick(Load(bits + stride * i)));
  }
}

}  // namespace

uint16_t BbfxWord(float v, const char* what) {
  const double t = std::trunc(static_cast<double>(v));
  if (!(t >= 0 && t <= 65535))
    throw RangeError(std::string("bbfx ") + what + " out of range: " + std::to_string(v));
  return static_cast<uint16_t>(t);
}

void ApplyBackBufferFx(const BbfxArea& area, uint8_t mode, uint16_t interval, uint16_t span, uint16_t value) {
  if (area.Bits == nullptr || area.Width == 0 || area.Height == 0) return;
  const uint32_t i = interval == 0 ? 1 : interval;
  const uint32_t p = span == 0 ? 1 : span;
  switch (mode) {
    case 1:
      BandShift(area, p, i, value);
      break;
    case 2:
    case 3: {
      const uint64_t pixels = uint64_t{area.Width} * span / 100;
      const uint8_t v = static_cast<uint8_t>(std::min<uint32_t>(value, 255));
      Bars(area, pixels, i, v);
      if (mode == 3) BandShift(area, pixels, i, v);
      break;
    }
    case 4:
      Smear(area, p, value == 0 ? 1 : value);
      break;
    case 5:
      Brighten(area, p, interval, std::clamp<uint32_t>(value, 1, 255));
      break;
    case 6:
      Threshold(area, p, interval, std::min<uint32_t>(value, 255));
      break;
    default:
      break;
  }
}

}  // namespace rv3
