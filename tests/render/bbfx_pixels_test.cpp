// The back-buffer effects on plain memory, in both pixel sizes: each mode's
// look, the inputs that reach past the picture (which must stay inside it),
// and the range check of span and value. A plain step-by-step version of each
// effect serves as the oracle for the block-wise code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/errors.h"
#include "render/back_buffer_fx.h"

namespace rv3 {
namespace {

// Sixty-four guard bytes sit on each side of the picture, so a write running up to 64 bytes past
// either end is caught by GuardsIntact.
constexpr size_t kGuard = 64;
// Guards are filled with this one byte pattern, and any other byte found there afterwards means an
// effect wrote outside the area.
constexpr uint8_t kGuardByte = 0xA5;

// An area with guard bytes on both sides that no effect may touch.
class Picture {
 public:
  // The seed makes each picture reproducible, so a failing case can be rerun on the same pixels as
  // the oracle saw.
  Picture(uint32_t width, uint32_t height, uint32_t pixelBytes, uint32_t seed = 1)
      : width_(width), height_(height), pixelBytes_(pixelBytes) {
    // The buffer is laid out as leading guard, then width * height * pixelBytes bytes of picture,
    // then trailing guard, with everything first set to the guard byte.
    mem_.assign(kGuard * 2 + size_t{width} * height * pixelBytes, kGuardByte);
    std::mt19937 rnd(seed);
    // Only the picture bytes are overwritten, each with the low 8 bits of one mt19937 draw; the
    // guards keep their pattern.
    for (size_t i = 0; i < Size(); ++i) Bits()[i] = static_cast<uint8_t>(rnd());
  }
  uint8_t* Bits() { return mem_.data() + kGuard; }
  size_t Size() const { return size_t{width_} * height_ * pixelBytes_; }
  // This is the view handed to ApplyBackBufferFx, which starts after the leading guard and has the
  // picture's own size, so the guards lie just outside it.
  BbfxArea Area() { return {Bits(), width_, height_, pixelBytes_}; }
  // This is a copy of the picture alone, without guards, so it can be passed to the oracle and
  // compared byte for byte.
  std::vector<uint8_t> Bytes() const { return {mem_.begin() + kGuard, mem_.end() - kGuard}; }
  // Both guards are checked from the outside in, the front one from the start and the back one
  // from the end.
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (mem_[i] != kGuardByte || mem_[mem_.size() - 1 - i] != kGuardByte) return false;
    return true;
  }
  // A unit is always 4 bytes, whatever the pixel size, so in a 16-bit picture one unit holds two
  // pixels. memcpy reads it without an aligned or typed access into the byte vector.
  uint32_t Unit(size_t i) const {
    uint32_t v;
    std::memcpy(&v, mem_.data() + kGuard + 4 * i, 4);
    return v;
  }
  void SetUnit(size_t i, uint32_t v) { std::memcpy(Bits() + 4 * i, &v, 4); }
  // Pixel32 only makes sense for 4-byte pictures, because it indexes units by pixel.
  uint32_t Pixel32(uint32_t x, uint32_t y) const { return Unit(size_t{y} * width_ + x); }

 private:
  uint32_t width_, height_, pixelBytes_;
  std::vector<uint8_t> mem_;
};

// ---- the oracle: every effect step by step, as the effect table reads ----

uint32_t Get(const std::vector<uint8_t>& m, uint64_t unit) {
  uint32_t v;
  std::memcpy(&v, m.data() + 4 * unit, 4);
  return v;
}
void Put(std::vector<uint8_t>& m, uint64_t unit, uint32_t v) { std::memcpy(m.data() + 4 * unit, &v, 4); }

// Bands of p rows, each w * p * pb bytes, are numbered from 1. Every band whose number is a
// multiple of i is slid left by the shift in bytes, taking its tail from the bytes that follow it.
void OracleShift(std::vector<uint8_t>& m, uint32_t w, uint32_t h, uint32_t pb, uint64_t p, uint32_t i,
                 uint32_t v) {
  // A zero band height counts as one row, because mode 3 may pass a bar width that rounds to 0.
  if (p == 0) p = 1;
  // The shift is value * 4 bytes in 32-bit mode and (value / 2) * 4 in 16-bit mode. For example,
  // 16-bit with value 5 gives 2 units, which is 8 bytes or four pixels.
  const uint64_t shift = (pb == 2 ? v / 2 : v) * 4ull, band = uint64_t{w} * p * pb;
  // With integer division, rows left over past the last whole band are never touched. For example,
  // h 12 and p 5 gives bands 1 and 2, and rows 10 and 11 stay as they were.
  for (uint64_t b = 1; b <= h / p; ++b) {
    if (b % i != 0) continue;
    // The snapshot is taken per band, so a band reads the picture as earlier bands left it, while
    // the band after it is still unshifted.
    std::vector<uint8_t> copy = m;
    for (uint64_t k = 0; k < band; ++k) {
      const uint64_t src = (b - 1) * band + shift + k;
      m[(b - 1) * band + k] = src < copy.size() ? copy[src] : 0;  // beyond the area: black
    }
  }
}

// The oracle takes the bytes by value and returns the changed copy, so the caller's bytes are left
// alone. It covers mode 1 (band shift), 2 (bars), 3 (bars then shift), 4 (smear), 5 (brighten) and
// 6 (threshold); any other mode returns the bytes unchanged.
std::vector<uint8_t> Oracle(std::vector<uint8_t> m, uint32_t w, uint32_t h, uint32_t pb, uint8_t mode,
                            uint32_t interval, uint32_t span, uint32_t value) {
  // Modes 4 to 6 walk 4-byte units regardless of pixel size, so one 16-bit step covers two pixels.
  const uint64_t units = m.size() / 4;
  const uint32_t xrgb = 0xFF000000u;
  switch (mode) {
    case 1:
      OracleShift(m, w, h, pb, span ? span : 1, interval ? interval : 1, value);
      break;
    case 2:
    case 3: {
      // The span is a percentage of the row width in pixels and may exceed 100. For example, w 40
      // and span 25 give 10 pixels, while span 250 gives 100 pixels, which spills across the next
      // rows.
      const uint64_t p = uint64_t{w} * span / 100;
      // The value is written as a single byte, so it is capped at 255.
      const uint32_t i = interval ? interval : 1, v = std::min(value, 255u);
      // Rows are numbered from 1, and only multiples of the interval get a bar. With interval 2
      // these are rows 2 and 4, which are y = 1 and y = 3 counted from 0.
      for (uint64_t r = 1; r <= h; ++r) {
        if (r % i != 0) continue;
        for (uint64_t k = 0; k < p * pb; ++k) {
          const uint64_t at = (r - 1) * w * pb + k;
          if (at < m.size()) m[at] = static_cast<uint8_t>(v);  // runs on, up to the area's end
        }
      }
      // Mode 3 then shifts, reusing the bar's pixel count p as the band height in rows and the
      // capped value as the shift.
      if (mode == 3) OracleShift(m, w, h, pb, p, i, v);
      break;
    }
    case 4: {
      // Smear works in steps of p units. Every `every`-th step takes a fresh sample, and all other
      // steps overwrite their unit with the last sample, starting from unit 0.
      const uint32_t p = span ? span : 1, v = value ? value : 1;
      uint64_t every = w / v;
      // A value wider than the row makes w / v zero, so it is raised to 1. Every step then samples
      // itself and nothing changes.
      if (every == 0) every = 1;
      uint32_t held = Get(m, 0);
      // Units past the last whole step of p are left as they were.
      for (uint64_t s = 1; s <= units / p; ++s) {
        const uint64_t at = (s - 1) * p;
        if (s % every == 0) held = Get(m, at);
        Put(m, at, held);
      }
      break;
    }
    case 5: {
      // Brighten adds three things with 32-bit wrap-around: the top byte set, v in each of the low
      // three bytes, and a ramp equal to interval * s / 100 rounded to nearest. The value is
      // clamped to 1..255.
      const uint32_t p = span ? span : 1, v = std::clamp(value, 1u, 255u);
      for (uint64_t s = 1; s <= units / p; ++s) {
        const uint64_t at = (s - 1) * p;
        // nearbyint rounds halves to even under the default rounding mode. With interval 50, s =
        // 1..4 gives 0.5, 1, 1.5, 2, which become 0, 1, 2, 2.
        const double ramp = std::nearbyint(static_cast<double>(interval) * static_cast<double>(s) * 0.01);
        Put(m, at,
            Get(m, at) + (xrgb + v * 65536 + v * 256 + v) +
                static_cast<uint32_t>(static_cast<uint64_t>(ramp)));
      }
      break;
    }
    case 6: {
      // Threshold compares each unit unsigned against the interval. A unit above it becomes the
      // top byte plus v in each low byte, since 65793 = 65536 + 256 + 1; any other unit becomes
      // the top byte alone.
      const uint32_t p = span ? span : 1, v = std::min(value, 255u);
      for (uint64_t s = 1; s <= units / p; ++s) {
        const uint64_t at = (s - 1) * p;
        Put(m, at, Get(m, at) > interval ? xrgb + v * 65793 : xrgb);
      }
      break;
    }
    default:
      break;
  }
  return m;
}

// The fields are 16 bits wide, so the suite only reaches arguments up to 65535.
struct OracleCase {
  uint8_t mode;
  uint16_t interval, span, value;
};

// GoogleTest calls PrintTo to show a failing parameter readably instead of as raw bytes.
void PrintTo(const OracleCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode) << ", interval " << c.interval << ", span " << c.span << ", value "
      << c.value;
}

class AgainstOracle : public ::testing::TestWithParam<std::tuple<OracleCase, uint32_t>> {};

// Each case is run once per pixel size, and the effect's bytes must equal the oracle's exactly.
TEST_P(AgainstOracle, SameBytesAndNothingOutsideTheArea) {
  const auto& [c, pixelBytes] = GetParam();
  const uint32_t w = 40, h = 12;
  // The seed is varied by mode and value, so different cases run on different pixels.
  Picture pic(w, h, pixelBytes, c.mode * 31 + c.value);
  std::vector<uint8_t> expected = Oracle(pic.Bytes(), w, h, pixelBytes, c.mode, c.interval, c.span, c.value);
  ApplyBackBufferFx(pic.Area(), c.mode, c.interval, c.span, c.value);
  EXPECT_TRUE(pic.Bytes() == expected);
  EXPECT_TRUE(pic.GuardsIntact());
}

// Combine runs every case in both 16-bit (2 bytes) and 32-bit (4 bytes).
INSTANTIATE_TEST_SUITE_P(
    Effects, AgainstOracle,
    ::testing::Combine(::testing::Values(
                           // band shift: plain, every second of 3-row bands, single rows, past the end
                           OracleCase{1, 1, 1, 3}, OracleCase{1, 2, 3, 7}, OracleCase{1, 0, 0, 5},
                           OracleCase{1, 1, 4, 400}, OracleCase{1, 1, 12, 65535}, OracleCase{1, 3, 5, 0},
                           // bars: half rows, every third row, wider than the row, the whole area
                           OracleCase{2, 2, 50, 0}, OracleCase{2, 3, 25, 300}, OracleCase{2, 1, 250, 9},
                           OracleCase{2, 5, 65535, 200}, OracleCase{3, 2, 10, 4}, OracleCase{3, 1, 150, 255},
                           OracleCase{3, 0, 0, 3},
                           // smear: short and long streaks, interval 1, value above the width (interval 0)
                           OracleCase{4, 0, 1, 10}, OracleCase{4, 0, 3, 3}, OracleCase{4, 0, 1, 40},
                           OracleCase{4, 0, 1, 41}, OracleCase{4, 0, 0, 0}, OracleCase{4, 0, 7, 65535},
                           OracleCase{4, 0, 1, 5}, OracleCase{4, 0, 1, 4}, OracleCase{4, 0, 1, 2},
                           OracleCase{4, 0, 1, 1},
                           // brighten: ramps with halves (50, odd intervals), strided walks
                           OracleCase{5, 0, 1, 0}, OracleCase{5, 50, 1, 10}, OracleCase{5, 3, 1, 255},
                           OracleCase{5, 150, 2, 300}, OracleCase{5, 65535, 1, 1}, OracleCase{5, 7, 13, 99},
                           // threshold
                           OracleCase{6, 0, 1, 200}, OracleCase{6, 0x80000000 >> 16, 1, 70},
                           OracleCase{6, 65535, 3, 0},
                           // nothing
                           OracleCase{7, 1, 1, 1}, OracleCase{255, 9, 9, 9}),
                       ::testing::Values(2u, 4u)),
    [](const ::testing::TestParamInfo<std::tuple<OracleCase, uint32_t>>& info) {
      const OracleCase& c = std::get<0>(info.param);
      // The name holds all four fields and the bit depth, so the test names are unique, and they
      // contain only letters, digits and underscores.
      return "Mode" + std::to_string(c.mode) + "_Interval" + std::to_string(c.interval) + "_Span" +
             std::to_string(c.span) + "_Value" + std::to_string(c.value) + "_" +
             std::to_string(std::get<1>(info.param) * 8) + "Bit";
    });

// Trace for 4x3 units holding 1..12, with a shift of one unit per one-row band. Row 0 takes units
// 1..4 (2..5), row 1 reads the unshifted row 2 (6..9), and row 2 runs off the end.
TEST(BackBufferFxPixels, BandShiftSlidesEachRowLeftTakingTheNextRowsStart) {
  Picture pic(4, 3, 4);
  for (uint32_t i = 0; i < 12; ++i) pic.SetUnit(i, i + 1);
  ApplyBackBufferFx(pic.Area(), 1, 1, 1, 1);
  const uint32_t expected[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};  // the last pixel reads beyond: black
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(pic.Unit(i), expected[i]) << i;
  EXPECT_TRUE(pic.GuardsIntact());
}

// Span 0 and interval 0 become 1, and value 0 gives a shift of 0 bytes, so every band copies onto
// itself.
TEST(BackBufferFxPixels, BandShiftOfZeroLeavesThePicture) {
  Picture pic(16, 8, 4);
  auto before = pic.Bytes();
  ApplyBackBufferFx(pic.Area(), 1, 0, 0, 0);
  EXPECT_TRUE(pic.Bytes() == before);
}

// A 16x2 picture at 2 bytes has 32-byte rows, and span 2 makes a single 64-byte band. Value 5
// halves to 2 units, which is 8 bytes, so each byte takes the one 8 further on, and the last 8
// bytes are not checked.
TEST(BackBufferFxPixels, SixteenBitShiftOfFivePixelsMovesFour) {
  Picture pic(16, 2, 2);
  auto before = pic.Bytes();
  ApplyBackBufferFx(pic.Area(), 1, 1, 2, 5);
  auto after = pic.Bytes();
  for (size_t k = 0; k + 8 < after.size(); ++k) ASSERT_EQ(after[k], before[k + 8]) << k;
}

// Span 50 of width 10 gives 5 pixels, and interval 2 picks rows y = 1 and y = 3. Value 0 writes
// black.
TEST(BackBufferFxPixels, HalfBarsBlackOutTheLeftHalfOfEverySecondRow) {
  Picture pic(10, 4, 4);
  auto before = pic.Bytes();
  ApplyBackBufferFx(pic.Area(), 2, 2, 50, 0);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 10; ++x) {
      uint32_t old;
      std::memcpy(&old, before.data() + 4 * (y * 10 + x), 4);
      EXPECT_EQ(pic.Pixel32(x, y), (y % 2 == 1 && x < 5) ? 0u : old) << x << "," << y;
    }
}

// Span 100 covers all 8 pixels, and every byte is written, so both bytes of each 16-bit pixel
// become 0x21.
TEST(BackBufferFxPixels, SixteenBitBarsRepeatTheValueInBothBytes) {
  Picture pic(8, 1, 2);
  ApplyBackBufferFx(pic.Area(), 2, 1, 100, 0x21);
  for (uint8_t b : pic.Bytes()) EXPECT_EQ(b, 0x21);
}

// Each row's bar alone covers the whole area, so all bytes become the capped 255 and the guards
// stay intact.
TEST(BackBufferFxPixels, BarsWiderThanTheRowStopAtTheAreaEnd) {
  Picture pic(8, 3, 4);
  ApplyBackBufferFx(pic.Area(), 2, 1, 65535, 300);  // 8 * 655 pixels per row, value limited to 255
  for (uint8_t b : pic.Bytes()) EXPECT_EQ(b, 255);
  EXPECT_TRUE(pic.GuardsIntact());
}

// With value 32 equal to the width, every = 32 / 32 = 1, so each step samples its own unit.
TEST(BackBufferFxPixels, SmearWithValueEqualToTheWidthChangesNothing) {
  Picture pic(32, 4, 4);
  auto before = pic.Bytes();
  ApplyBackBufferFx(pic.Area(), 4, 0, 1, 32);
  EXPECT_TRUE(pic.Bytes() == before);
  ApplyBackBufferFx(pic.Area(), 4, 0, 1, 33);  // wider than the row: the same, no division by zero
  EXPECT_TRUE(pic.Bytes() == before);
}

// Trace with every = 8 / 2 = 4. Steps 1 to 3 repeat unit 0 (100), step 4 samples unit 3 (103),
// step 8 samples unit 7 (107), and so on.
TEST(BackBufferFxPixels, SmearRepeatsEachSampleOverTheFollowingSteps) {
  Picture pic(8, 2, 4);
  for (uint32_t i = 0; i < 16; ++i) pic.SetUnit(i, 100 + i);
  ApplyBackBufferFx(pic.Area(), 4, 0, 1, 2);  // every 4th step samples
  const uint32_t expected[] = {100, 100, 100, 103, 103, 103, 103, 107,
                               107, 107, 107, 111, 111, 111, 111, 115};
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(pic.Unit(i), expected[i]) << i;
}

// Each unit 0x00FFFFFF plus 0xFF010101 carries out of every byte, giving 0x00010100 plus the ramp.
TEST(BackBufferFxPixels, BrightenAddsWithCarriesAndARoundedRamp) {
  Picture pic(4, 1, 4);
  for (uint32_t i = 0; i < 4; ++i) pic.SetUnit(i, 0x00FFFFFF);
  ApplyBackBufferFx(pic.Area(), 5, 50, 1, 1);  // ramp round(s / 2): 0, 1, 2, 2
  const uint32_t add = 0xFF010101u;
  const uint32_t ramps[] = {0, 1, 2, 2};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(pic.Unit(i), 0x00FFFFFFu + add + ramps[i]) << i;
  EXPECT_EQ(pic.Unit(0), 0x00010100u);  // carries run upwards into the top byte, which wraps
}

// Interval 0 lights any unit above 0, including 0x80000000 since the comparison is unsigned. Value
// 300 caps at 255, which gives 0xFFFFFFFF.
TEST(BackBufferFxPixels, ThresholdWithIntervalZeroLightsEveryNonZeroUnit) {
  Picture pic(4, 1, 4);
  const uint32_t in[] = {0, 1, 0x80000000u, 0};
  for (uint32_t i = 0; i < 4; ++i) pic.SetUnit(i, in[i]);
  ApplyBackBufferFx(pic.Area(), 6, 0, 1, 300);
  const uint32_t out[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(pic.Unit(i), out[i]) << i;
}

TEST(BackBufferFxPixels, LargeAreaBrightenMatchesTheOracle) {
  // Long enough for many blocks of 100 steps, with halves at odd and even bases.
  for (uint16_t interval : {1, 25, 50, 75, 99, 101, 333}) {
    // 200 x 30 gives 6000 steps. Odd intervals and 50 make ramps land on halves, which tests the
    // ties-to-even rounding.
    Picture pic(200, 30, 4, interval);
    auto expected = Oracle(pic.Bytes(), 200, 30, 4, 5, interval, 1, 40);
    ApplyBackBufferFx(pic.Area(), 5, interval, 1, 40);
    EXPECT_TRUE(pic.Bytes() == expected) << interval;
  }
}

TEST(BackBufferFxPixels, LargeAreaSmearMatchesTheOracle) {
  // Runs of every length around the chunk size, ending anywhere in the walk.
  for (uint16_t value : {1, 2, 3, 7, 9, 10, 11, 13, 16, 17, 25, 40, 41, 80, 200}) {
    for (uint32_t pixelBytes : {2u, 4u}) {
      // For these values, every = 200 / value ranges from 200 down to 1. With two rows' worth of
      // guards, this also checks that the smear stays inside the area in 16-bit mode.
      Picture pic(200, 7, pixelBytes, value);
      auto expected = Oracle(pic.Bytes(), 200, 7, pixelBytes, 4, 0, 1, value);
      ApplyBackBufferFx(pic.Area(), 4, 0, 1, value);
      EXPECT_TRUE(pic.Bytes() == expected) << value << " " << pixelBytes;
      EXPECT_TRUE(pic.GuardsIntact());
    }
  }
}

TEST(BbfxWord, TruncatesTowardZeroAndRejectsValuesOutsideAWord) {
  EXPECT_EQ(BbfxWord(12.9f, "span"), 12);
  EXPECT_EQ(BbfxWord(-0.7f, "span"), 0);
  EXPECT_EQ(BbfxWord(65535.5f, "value"), 65535);
  EXPECT_THROW(BbfxWord(-1.0f, "span"), RangeError);
  EXPECT_THROW(BbfxWord(65536.0f, "value"), RangeError);
  EXPECT_THROW(BbfxWord(std::nanf(""), "value"), RangeError);
  EXPECT_THROW(BbfxWord(INFINITY, "value"), RangeError);
}

}  // namespace
}  // namespace rv3
