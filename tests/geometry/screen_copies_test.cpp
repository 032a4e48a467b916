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

constexpr PictureSize kCopiesPicture{640, 360, 60};

// Texture 320 x 180: ax = 2, ay = 2.
std::vector<SpriteDraw> Copies(uint8_t mode, uint16_t count, float rotation = 0.25f, float speed = 0,
                               int32_t time = 0, uint16_t tw = 320, uint16_t th = 180) {
  std::vector<SpriteDraw> out;
  ForEachScreenCopy({mode, count, rotation, speed, time}, kCopiesPicture, tw, th,
                    [&](const SpriteDraw& s) { out.push_back(s); });
  return out;
}

uint32_t Alpha(const SpriteDraw& s) { return s.Color >> 24; }

struct CountCase {
  uint8_t mode;
  uint16_t count;
  size_t copies;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode) << ", count " << c.count << " draws " << c.copies;
}

class PatternCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PatternCounts, DrawsTheNumberOfCopiesOfItsPattern) {
  EXPECT_EQ(Copies(GetParam().mode, GetParam().count).size(), GetParam().copies);
}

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
}

TEST(ScreenCopyPatterns, ModeOneWidensEachCopyAndFadesIt) {
  auto c = Copies(1, 4, 0, 0, 0);  // Q = 0: the divisor is 1
  ASSERT_EQ(c.size(), 4u);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ(c[k - 1].Scaling.x, 2 + k * 2.0f);
    EXPECT_EQ(Alpha(c[k - 1]), 255u - 200u * k / 4);
  }
}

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
  // Q = t / (100 S + 1) = 4712 / 1: sin(Q) near -1 gives round(100 sin) = -100.
  auto c = Copies(2, 1, 0, 0, 4712);
  const int64_t swing = static_cast<int64_t>(std::nearbyint(100 * std::sin(4712.0)));
  ASSERT_LT(swing, 0);
  EXPECT_EQ(c[0].Color >> 24, ((static_cast<uint32_t>(swing) & 255u) + 150u) & 255u);
}

TEST(ScreenCopyPatterns, ModeThreeWithCountZeroBehavesAsCountOne) {
  auto c = Copies(3, 0);
  ASSERT_EQ(c.size(), 5u);
  const uint32_t alphas[] = {255, 205, 155, 105, 55};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(c[k].Scaling.x, 2.0f * (k + 1));
    EXPECT_EQ(Alpha(c[k]), alphas[k]);
    EXPECT_FLOAT_EQ(c[k].Translation.x, static_cast<float>(-std::nearbyint(k * 2.0 * 640 / 2)));
    EXPECT_FLOAT_EQ(c[k].RotationCenter.x, static_cast<float>(640 / 1.5));
  }
  EXPECT_EQ(Copies(1, 0).size(), 0u);
}

TEST(ScreenCopyPatterns, ModeFourTurnsEachCopyFurther) {
  auto c = Copies(4, 1, 0.5f);
  EXPECT_FLOAT_EQ(c[8].Rotation, 0.5f + 2.0f);
  EXPECT_EQ(Alpha(c[8]), 55u);
}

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
  EXPECT_FLOAT_EQ(seven[1].Rotation, static_cast<float>(std::sin(2.0) + static_cast<double>(0.1f)));
  EXPECT_FLOAT_EQ(seven[1].RotationCenter.y, static_cast<float>(360 / 1.5));
  EXPECT_EQ(Alpha(seven[1]), 155u);                                // 255 - round(200 * 1 / 2)
  EXPECT_EQ(seven[12].Color, ColorARGB(150, 255 - 50, 255, 155));  // k = 10 of the small row
  auto eight = Copies(8, 0);
  EXPECT_EQ(eight[2].Color, ColorARGB(20, 255, 255, 255));
  EXPECT_FLOAT_EQ(eight[2].Translation.x, static_cast<float>(-std::nearbyint(2.0 * 640 / 60)));
  auto nine = Copies(9, 10, 0, 0, 0);
  EXPECT_FLOAT_EQ(nine[0].Translation.y, static_cast<float>(60 - 0.025 * 640));  // width, not height
  EXPECT_EQ(nine[0].Color, ColorARGB(200, 0, 0, 255));
  EXPECT_FLOAT_EQ(nine[0].RotationCenter.x, 160);
  EXPECT_FLOAT_EQ(nine[2].Scaling.x, static_cast<float>(0.02 * 2 * 10 + 0.04));
  EXPECT_FLOAT_EQ(nine[3].Scaling.x, static_cast<float>(0.02 * 2 * 10));
  EXPECT_FLOAT_EQ(nine[5].Scaling.x, static_cast<float>(0.02 * 2 * 10 + 0.05));
  EXPECT_FLOAT_EQ(nine[3].Translation.x, static_cast<float>(std::abs(std::sin(0.0)) * 640));
}

TEST(ScreenCopyPatterns, HalfWidthTextureIsStretchedTwice) {
  EXPECT_FLOAT_EQ(Copies(0, 0, 0, 0, 0, 320, 160)[0].Scaling.x, 2);
  EXPECT_FLOAT_EQ(Copies(0, 0, 0, 0, 0, 512, 256)[0].Scaling.x, 1.25f);
}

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

TEST_F(ScreenCopyDraw, ModeTenTheBorderLetsThroughDrawsNothing) {
  engine.Show.ParamBorders[FieldParam("ScreenCopyMode")].MaxVal = 20;
  DrawScreenCopies(engine.ctx(), {12, 3, 0, 0, 0});
  EXPECT_TRUE(engine.rec->Calls().empty());
}

}  // namespace
}  // namespace rv3
