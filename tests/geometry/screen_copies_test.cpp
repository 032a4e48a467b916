// The ten screen-copy patterns: how many copies each draws, their sizes,
// places and tints, the mode limit from the borders, and the drawn sprites.
#include "geometry/screen_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/sprite_layers.h"
#include "geometry/vertex_formats.h"
#include "support/recording_engine.h"

namespace rv3 {
namespace {

using testing::RecordingEngine;

// Checks ForEachScreenCopy, which calls back once per copy of the rendered screen with a
// SpriteDraw. The draw depends on the pattern mode, count, rotation, speed and time, and is scaled
// so that a tw × th texture covers the 640 × 360 picture below y 60. Modes 0 to 9 each lay out
// their own copies, and modes above 9 draw none. ScreenCopyModeLimit turns the show's float border
// into a byte limit. DrawScreenCopies lowers the mode to that limit, then draws every copy from
// the render-target texture in its own Begin/Draw/End.
constexpr PictureSize kCopiesPicture{640, 360, 60};

// Texture 320 x 180: ax = 2, ay = 2.
std::vector<SpriteDraw> Copies(uint8_t mode, uint16_t count, float rotation = 0.25f, float speed = 0,
                               int32_t time = 0, uint16_t tw = 320, uint16_t th = 180) {
  // Collects the callbacks in the order they are made, so a vector index is the copy number.
  std::vector<SpriteDraw> out;
  ForEachScreenCopy({mode, count, rotation, speed, time}, kCopiesPicture, tw, th,
                    [&](const SpriteDraw& s) { out.push_back(s); });
  return out;
}

// The top byte of the ARGB colour.
uint32_t Alpha(const SpriteDraw& s) { return s.Color >> 24; }

struct CountCase {
  uint8_t mode;
  uint16_t count;
  // Number of callbacks expected.
  size_t copies;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode) << ", count " << c.count << " draws " << c.copies;
}

class PatternCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PatternCounts, DrawsTheNumberOfCopiesOfItsPattern) {
  EXPECT_EQ(Copies(GetParam().mode, GetParam().count).size(), GetParam().copies);
}

// Mode 0 adds two copies to the count and mode 7 adds twelve. Modes 3 and 6 always draw five. With
// count 0, mode 1 draws none while mode 2 draws one. Modes 10 and 255 draw nothing.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternCounts,
                         ::testing::Values(CountCase{0, 0, 2}, CountCase{0, 4, 6}, CountCase{1, 0, 0},
                                           CountCase{1, 3, 3}, CountCase{2, 0, 1}, CountCase{2, 1, 1},
                                           CountCase{2, 5, 5}, CountCase{3, 0, 5}, CountCase{3, 700, 5},
                                           CountCase{4, 2, 9}, CountCase{5, 0, 2}, CountCase{5, 3, 10},
                                           CountCase{6, 0, 5}, CountCase{6, 9, 5}, CountCase{7, 0, 12},
                                           CountCase{7, 3, 15}, CountCase{8, 0, 3}, CountCase{8, 2, 4},
                                           CountCase{9, 40, 24}, CountCase{10, 5, 0}, CountCase{255, 5, 0}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return "Mode" + std::to_string(info.param.mode) + "_Count" +
                                  std::to_string(info.param.count);
                         });

// Copy 0 is the full picture: scale 640/320 = 2, at y 60, white. The later copies are quarter size
// and spaced a quarter of the height apart.
TEST(ScreenCopyPatterns, ModeZeroFullCopyThenQuarterCopiesDownTheScreen) {
  auto c = Copies(0, 2, 0.5f, 0, 0);
  EXPECT_FLOAT_EQ(c[0].Scaling.x, 2);
  EXPECT_FLOAT_EQ(c[0].Translation.y, 60);
  EXPECT_EQ(c[0].Color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(c[1].Scaling.x, 0.5f);
  EXPECT_FLOAT_EQ(c[2].Translation.y, 90);  // round(30 sin 0) + 1 * 360/4, no border added
  EXPECT_EQ(c[2].Color, ColorARGB(180, 255, 255, 155));
  EXPECT_FLOAT_EQ(c[2].RotationCenter.x, 640.0f / 3);
  EXPECT_FLOAT_EQ(c[2].Rotation, 0.5f);
  // Q = 1 ms / (100 * 0 + 1): the copies swing down by round(30 sin 1) = 25.
  auto swung = Copies(0, 2, 0.5f, 0, 1);
  EXPECT_FLOAT_EQ(swung[1].Translation.y, 25);
  EXPECT_FLOAT_EQ(swung[3].Translation.y, 25 + 180);
}

// The first copy is 4 wide with alpha 205, and each next copy is 2 wider and 50 lower in alpha.
TEST(ScreenCopyPatterns, ModeOneWidensEachCopyAndFadesIt) {
  auto c = Copies(1, 4, 0, 0, 0);  // Q = 0: the divisor is 1
  ASSERT_EQ(c.size(), 4u);
  const float widths[] = {4, 6, 8, 10};           // ax + k ax
  const uint32_t alphas[] = {205, 155, 105, 55};  // 255 - 200 k div 4
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(c[k].Scaling.x, widths[k]);
    EXPECT_EQ(Alpha(c[k]), alphas[k]);
  }
}

// The strips are 2/3 wide and stand 640/3 apart. A single copy fills the width at scale 2.
TEST(ScreenCopyPatterns, ModeTwoSideBySideStrips) {
  auto c = Copies(2, 3, 0, 0, 0);  // N becomes 2: three strips
  ASSERT_EQ(c.size(), 3u);
  EXPECT_FLOAT_EQ(c[1].Scaling.x, 2.0f / 3);
  EXPECT_FLOAT_EQ(c[1].Translation.x, 640.0f / 3);
  EXPECT_EQ(c[2].Color, ColorARGB(150, 255 - 66, 255, 255));
  auto one = Copies(2, 1);
  EXPECT_FLOAT_EQ(one[0].Scaling.x, 2);
}

TEST(ScreenCopyPatterns, ModeTwoAlphaKeepsTheLowBitsOfANegativeSwing) {
  // Q = t / (100 S + 1) = 4712 / 1000, about three quarters of a turn:
  // round(100 sin Q) = -100, whose low 8 bits are 156; 156 + 150 = 306
  // leaves 50 in the alpha byte.
  auto c = Copies(2, 1, 0, 9.99f, 4712);
  EXPECT_EQ(Alpha(c[0]), 50u);
}

// With count 0, mode 3 draws five copies, each 2 wider than the last and shifted up and left by
// half its scaled size. All of them turn about x = two thirds of the width.
TEST(ScreenCopyPatterns, ModeThreeWithCountZeroBehavesAsCountOne) {
  auto c = Copies(3, 0);
  ASSERT_EQ(c.size(), 5u);
  const uint32_t alphas[] = {255, 205, 155, 105, 55};
  const float widths[] = {2, 4, 6, 8, 10};
  const float lefts[] = {0, -640, -1280, -1920, -2560};  // -round(k ax W / 2)
  const float tops[] = {60, -300, -660, -1020, -1380};   // B - round(k ay H / 2)
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(c[k].Scaling.x, widths[k]);
    EXPECT_EQ(Alpha(c[k]), alphas[k]);
    EXPECT_FLOAT_EQ(c[k].Translation.x, lefts[k]);
    EXPECT_FLOAT_EQ(c[k].Translation.y, tops[k]);
    EXPECT_FLOAT_EQ(c[k].RotationCenter.x, 426.66666f);
  }
  EXPECT_EQ(Copies(1, 0).size(), 0u);
}

// Copy 8 is turned 2 beyond the base rotation of 0.5 and has alpha 55.
TEST(ScreenCopyPatterns, ModeFourTurnsEachCopyFurther) {
  auto c = Copies(4, 1, 0.5f);
  EXPECT_FLOAT_EQ(c[8].Rotation, 0.5f + 2.0f);
  EXPECT_EQ(Alpha(c[8]), 55u);
}

// Count 3 gives a 3 × 3 grid of copies scaled 2/3 and then one full-size copy with alpha 150.
TEST(ScreenCopyPatterns, ModeFiveGridThenTranslucentFullCopy) {
  auto c = Copies(5, 3);
  ASSERT_EQ(c.size(), 10u);
  EXPECT_FLOAT_EQ(c[4].Scaling.x, 2.0f / 3);  // row 1, column 1
  EXPECT_FLOAT_EQ(c[4].Translation.x, 640.0f / 3);
  EXPECT_FLOAT_EQ(c[4].Translation.y, 120 + 60);
  EXPECT_EQ(c[5].Color, ColorARGB(255 - 33, 255 - 66, 255, 255));
  EXPECT_EQ(c[9].Color, ColorARGB(150, 255, 255, 255));
  EXPECT_FLOAT_EQ(c[9].Scaling.y, 2);
}

// With count 0, all five copies stack at (0, 60). With count 7, copy 4 is shifted by 7 in each
// direction.
TEST(ScreenCopyPatterns, ModeSixWithCountZeroStacksFiveCopiesAtTheBorder) {
  for (const SpriteDraw& s : Copies(6, 0)) {
    EXPECT_EQ(s.Translation.x, 0);
    EXPECT_EQ(s.Translation.y, 60);
  }
  auto c = Copies(6, 7);
  EXPECT_FLOAT_EQ(c[4].Translation.x, 7);
  EXPECT_FLOAT_EQ(c[4].Translation.y, 67);
  EXPECT_EQ(c[4].Color, ColorARGB(130, 155, 255, 200));
}

TEST(ScreenCopyPatterns, ModesSevenEightNineSpecialCentresAndTints) {
  auto seven = Copies(7, 1, 0.1f, 2.0f);
  EXPECT_NEAR(seven[1].Rotation, 1.0092974f, 1e-6);  // sin(1 * 2) + 0.1
  EXPECT_FLOAT_EQ(seven[1].RotationCenter.y, 240);
  EXPECT_EQ(Alpha(seven[1]), 155u);                                // 255 - round(200 * 1 / 2)
  EXPECT_EQ(seven[12].Color, ColorARGB(150, 255 - 50, 255, 155));  // k = 10 of the small row
  auto eight = Copies(8, 0);
  EXPECT_EQ(eight[2].Color, ColorARGB(20, 255, 255, 255));
  EXPECT_FLOAT_EQ(eight[2].Translation.x, -21);  // -round(1 * 2 * 640 / 60)
  EXPECT_FLOAT_EQ(eight[2].Translation.y, 48);   // 60 - round(1 * 2 * 360 / 60)
}

// Copy 0 is an enlarged blue copy turning about (160, 180), and copy 1 is the plain full picture.
// Pairs of small copies follow: the first of each pair is tinted, and each pair moves across by
// abs(sin) of its step.
TEST(ScreenCopyPatterns, ModeNineBorderCopyFullCopyThenBouncingPairs) {
  // t S = 1000 ms * 0.001 = 1; ax = ay = 2, N = 10, R = 0.25.
  auto nine = Copies(9, 10, 0.25f, 0.001f, 1000);
  ASSERT_EQ(nine.size(), 24u);
  EXPECT_FLOAT_EQ(nine[0].Scaling.x, 2.05f);
  EXPECT_FLOAT_EQ(nine[0].Translation.x, -16);
  EXPECT_FLOAT_EQ(nine[0].Translation.y, 44);  // 60 - 0.025 of the width, not of the height
  EXPECT_EQ(nine[0].Color, ColorARGB(200, 0, 0, 255));
  EXPECT_FLOAT_EQ(nine[0].RotationCenter.x, 160);
  EXPECT_FLOAT_EQ(nine[0].RotationCenter.y, 180);
  EXPECT_FLOAT_EQ(nine[1].Scaling.x, 2);
  EXPECT_FLOAT_EQ(nine[1].Translation.y, 60);
  EXPECT_EQ(nine[1].Color, 0xFFFFFFFFu);
  struct Pair {
    size_t index;
    float scaling, x, y, rotation;
    uint32_t color;
  };
  const Pair pairs[] = {
      // k = 0: 0.02 * 2 * 10 + 0.04; abs(sin 1) 640 - 12.8; 60 - 7.2.
      {2, 0.44f, 525.74143f, 52.8f, 0.25f, ColorARGB(255, 55, 155, 255)},
      {3, 0.4f, 538.54143f, 60, 0.25f, 0xFFFFFFFFu},
      // k = 1: 0.05 wider, abs(sin 2) across, 30 further down, turned 0.1 more.
      {4, 0.49f, 569.15035f, 82.8f, 0.35f, ColorARGB(255, 55, 155, 255)},
      {5, 0.45f, 581.95035f, 90, 0.35f, 0xFFFFFFFFu},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.index);
    const SpriteDraw& s = nine[p.index];
    EXPECT_NEAR(s.Scaling.x, p.scaling, 1e-5);
    EXPECT_NEAR(s.Scaling.y, p.scaling, 1e-5);
    EXPECT_NEAR(s.Translation.x, p.x, 1e-3);
    EXPECT_NEAR(s.Translation.y, p.y, 1e-4);
    EXPECT_NEAR(s.Rotation, p.rotation, 1e-6);
    EXPECT_EQ(s.Color, p.color);
    EXPECT_FLOAT_EQ(s.RotationCenter.x, 160);
  }
}

// Only the texture width sets the x scale: 640/320 = 2 and 640/512 = 1.25, whatever the height.
TEST(ScreenCopyPatterns, HalfWidthTextureIsStretchedTwice) {
  EXPECT_FLOAT_EQ(Copies(0, 0, 0, 0, 0, 320, 160)[0].Scaling.x, 2);
  EXPECT_FLOAT_EQ(Copies(0, 0, 0, 0, 0, 512, 256)[0].Scaling.x, 1.25f);
}

// The border is truncated toward zero and clamped to 0 to 255, and NaN gives 0.
TEST(ScreenCopyModeLimit, BorderTruncatedAndKeptInTheByteRange) {
  EXPECT_EQ(ScreenCopyModeLimit(9.0f), 9);
  EXPECT_EQ(ScreenCopyModeLimit(6.9f), 6);
  EXPECT_EQ(ScreenCopyModeLimit(-3), 0);
  EXPECT_EQ(ScreenCopyModeLimit(1000), 255);
  EXPECT_EQ(ScreenCopyModeLimit(std::nanf("")), 0);
}

class ScreenCopyDraw : public ::testing::Test {
 protected:
  RecordingEngine engine;
};

// A border maximum of 6 lowers mode 9 to 6, which draws five copies whatever the count. Each draw
// uses the render-target texture and has its own Begin and End.
TEST_F(ScreenCopyDraw, ModeAboveTheBorderIsLoweredAndEveryCopyUsesTheRenderTarget) {
  engine.Show.ParamBorders[FieldParam("ScreenCopyMode")].MaxVal = 6;
  engine.Screen.R2TCurrentWidth = 320;
  engine.Screen.R2TCurrentHeight = 160;
  DrawScreenCopies(engine.ctx(), {9, 3, 0, 0, 0});  // drawn as mode 6: five copies
  auto draws = engine.rec->CallsNamed("Sprite.Draw");
  ASSERT_EQ(draws.size(), 5u);
  for (const auto& d : draws) EXPECT_EQ(d.args[0], engine.Id(engine.Device.R2TTexture.Get()));
  EXPECT_EQ(engine.rec->Count("Sprite.Begin"), 5u);
  EXPECT_EQ(engine.rec->Count("Sprite.End"), 5u);
}

// A border of 20 lets mode 12 through unchanged, and modes above 9 draw nothing, so no device call
// is made at all.
TEST_F(ScreenCopyDraw, ModeTenTheBorderLetsThroughDrawsNothing) {
  engine.Show.ParamBorders[FieldParam("ScreenCopyMode")].MaxVal = 20;
  DrawScreenCopies(engine.ctx(), {12, 3, 0, 0, 0});
  EXPECT_TRUE(engine.rec->Calls().empty());
}

}  // namespace
}  // namespace rv3
