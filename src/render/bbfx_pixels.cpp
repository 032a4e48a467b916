// The back-buffer effects on a plain block of pixel memory: block moves and
// fills per band or row (modes 1 to 3), one 32-bit read and write per step
// of a walk (modes 4 to 6). No colour is decoded. Locking the back buffer is
// left to TForm1::BackBufferFx.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/errors.h"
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
  for (uint64_t b = interval; b <= bands; b += interval) {
    const uint64_t dst = (b - 1) * bandBytes;
    const uint64_t src = dst + shiftBytes;
    const uint64_t moved = src < total ? std::min(bandBytes, total - src) : 0;
    std::memmove(a.Bits + dst, a.Bits + src, moved);
    std::memset(a.Bits + dst + moved, 0, bandBytes - moved);
  }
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

void FillUnits(uint8_t* p, uint64_t count, uint64_t strideBytes, uint32_t v) {
  if (strideBytes == 4) {
    for (uint64_t i = 0; i < count; ++i) Store(p + 4 * i, v);
  } else {
    for (uint64_t i = 0; i < count; ++i) Store(p + strideBytes * i, v);
  }
}

// Every (width div value)-th step takes a new unit; the steps between repeat
// it. A value above the width (interval 0) samples at every step, as a value
// equal to the width does: the picture stays as it is.
void Smear(const BbfxArea& a, uint32_t span, uint32_t value) {
  const uint64_t n = UnitCount(a) / span;
  const uint64_t every = a.Width / value;
  if (every <= 1 || n == 0) return;
  const uint64_t stride = uint64_t{span} * 4;
  uint32_t held = Load(a.Bits);
  uint64_t s = 1;
  while (s <= n) {
    const uint64_t sample = (s + every - 1) / every * every;
    const uint64_t lastCopy = std::min(n, sample - 1);
    if (lastCopy >= s) {
      FillUnits(a.Bits + (s - 1) * stride, lastCopy - s + 1, stride, held);
      s = lastCopy + 1;
    }
    if (s <= n) {
      held = Load(a.Bits + (s - 1) * stride);
      ++s;
    }
  }
}

// Step s adds XRGB(v, v, v) plus round(interval * s / 100), halves to even.
// With s = 100m + j the ramp is interval*m plus a part that depends on j
// alone and, at the halves, on the parity of interval*m: two small tables.
void Brighten(const BbfxArea& a, uint32_t span, uint32_t interval, uint32_t value) {
  const uint64_t n = UnitCount(a) / span;
  const uint32_t colour = XRGB(value, value, value);
  std::array<std::array<uint32_t, 100>, 2> ramp;
  for (uint32_t j = 0; j < 100; ++j) {
    const uint64_t x = uint64_t{interval} * j;
    const uint64_t q = x / 100, r = x % 100;
    for (uint32_t parity = 0; parity < 2; ++parity) {
      const bool up = r > 50 || (r == 50 && ((q + parity) & 1));
      ramp[parity][j] = static_cast<uint32_t>(q + up);
    }
  }
  const uint64_t stride = uint64_t{span} * 4;
  for (uint64_t m = 0; 100 * m <= n; ++m) {
    const uint64_t base = uint64_t{interval} * m;
    const uint32_t add = colour + static_cast<uint32_t>(base);
    const uint32_t* table = ramp[base & 1].data();
    const uint64_t first = m == 0 ? 1 : 0;
    const uint64_t last = std::min<uint64_t>(99, n - 100 * m);
    if (last < first) continue;
    uint8_t* p = a.Bits + (100 * m + first - 1) * stride;  // the unit of the block's first step
    const uint32_t* t = table + first;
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
  const uint64_t stride = uint64_t{span} * 4;
  if (stride == 4) {
    for (uint64_t i = 0; i < n; ++i) Store(a.Bits + 4 * i, Load(a.Bits + 4 * i) > interval ? bright : dark);
  } else {
    for (uint64_t i = 0; i < n; ++i)
      Store(a.Bits + stride * i, Load(a.Bits + stride * i) > interval ? bright : dark);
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
