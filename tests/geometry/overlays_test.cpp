// Overlay layers and sprite draws: motion modes, tints, corrections of mode,
// texture and period, and the Begin/Draw/End pair per sprite.
#include "geometry/overlays.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/sprite_layers.h"
#include "geometry/vertex_formats.h"
#include "support/recording_engine.h"

namespace rv3 {
namespace {

using testing::RecordingEngine;

// Checks OverlayLayerSprites, which turns one overlay layer and the picture size into zero, one or
// two sprite draws, each with scaling, rotation centre, rotation, translation and colour. It also
// checks DrawOverlay, which sends those draws to the device with the layer's texture. The motion
// mode decides how time and speed move, turn and tint the sprites, and alpha 0 yields no sprite.
// DrawSprite wraps one draw in Sprite.Begin and Sprite.End and writes a failure text or "" into
// its message. The picture here is 640 × 360, with 60 added to every y position.
constexpr PictureSize kOverlayPicture{640, 360, 60};

// A layer with texture 0, unit scales and an anchor at a quarter of the width and half the height,
// which lands at (160, 240) on kOverlayPicture.
OverlayLayer Layer(uint8_t mode, uint8_t alpha, float speed, int32_t time, float period = 1) {
  return {mode, 0, alpha, period, 1.0f, 1.0f, 0.25f, 0.5f, speed, time};
}

// Scaling is the layer scale times the picture's share of 640 × 480. With speed 0 the layer stays
// put even at 1234 ms. With speed 0.01 at 1000 ms it rises by 1000 × 0.01 × 3.6 = 36 pixels.
TEST(OverlayLayerSprites, ModeZeroScrollsUpAndStandsStillWithoutSpeed) {
  OverlaySprites s = OverlayLayerSprites({0, 0, 200, 1, 2.0f, 0.5f, 0.25f, 0.5f, 0, 1234}, kOverlayPicture);
  ASSERT_EQ(s.Count, 1);
  EXPECT_FLOAT_EQ(s.Sprites[0].Scaling.x, 2.0f);          // 640/640 * 2
  EXPECT_FLOAT_EQ(s.Sprites[0].Scaling.y, 360.0f / 960);  // 360/480 * 0.5
  EXPECT_FLOAT_EQ(s.Sprites[0].Translation.x, 160);
  EXPECT_FLOAT_EQ(s.Sprites[0].Translation.y, 240);  // 360 * 0.5 + 60
  EXPECT_EQ(s.Sprites[0].RotationCenter.x, 213);     // 640 div 3
  EXPECT_EQ(s.Sprites[0].RotationCenter.y, 180);
  EXPECT_EQ(s.Sprites[0].Rotation, 0);
  EXPECT_EQ(s.Sprites[0].Color, 0xC8FFFFFFu);
  OverlaySprites moving = OverlayLayerSprites(Layer(0, 255, 0.01f, 1000), kOverlayPicture);
  EXPECT_FLOAT_EQ(moving.Sprites[0].Translation.y, 240 - 1000 * 0.01f * 3.6f);
}

// Mode 1 moves sideways by time × speed × 6.4 instead of upwards. Its red channel goes from 0 at
// time 0 to 250 at 785 ms.
TEST(OverlayLayerSprites, ModeOneTintPulsesWithTime) {
  OverlaySprites at0 = OverlayLayerSprites(Layer(1, 255, 0.02f, 0), kOverlayPicture);
  EXPECT_EQ(at0.Sprites[0].Color, ColorARGB(255, 0, 200, 250));
  OverlaySprites at785 = OverlayLayerSprites(Layer(1, 255, 0.02f, 785), kOverlayPicture);
  EXPECT_EQ(at785.Sprites[0].Color, ColorARGB(255, 250, 200, 250));
  EXPECT_FLOAT_EQ(at785.Sprites[0].Translation.x,
                  static_cast<float>(160 + 785 * static_cast<double>(0.02f) * 6.4));
  EXPECT_FLOAT_EQ(at785.Sprites[0].Translation.y, 240);
}

// Mode 2's second sprite has alpha 127, which is 255 / 2 in integer division. It sits 320 pixels
// further left and swings with cos where the first sprite uses sin.
TEST(OverlayLayerSprites, ModeTwoDrawsASecondCopyAtHalfAlphaFurtherLeft) {
  OverlaySprites s = OverlayLayerSprites(Layer(2, 255, 0.001f, 500), kOverlayPicture);
  ASSERT_EQ(s.Count, 2);
  const double p250 = std::abs(std::nearbyint(250 * std::sin(1.0)));
  EXPECT_EQ(s.Sprites[0].Color, ColorARGB(255, static_cast<uint32_t>(p250), 200, 150));
  EXPECT_EQ(s.Sprites[1].Color, ColorARGB(127, static_cast<uint32_t>(p250), 200, 150));
  const double t = 500 * static_cast<double>(0.001f);
  EXPECT_FLOAT_EQ(s.Sprites[0].Translation.x, static_cast<float>(160 + std::nearbyint(640 * std::sin(t))));
  EXPECT_FLOAT_EQ(s.Sprites[1].Translation.x,
                  static_cast<float>(160 + std::nearbyint(640 * std::cos(t)) - 320));
  EXPECT_EQ(s.Sprites[0].RotationCenter.x, 320);
}

// A period of 0 is taken as 0.001, so the two rotations are the sin and cos of 3 / 0.001. With
// speed 0 the swing stays at cos 0, which puts the first sprite 640 to the right.
TEST(OverlayLayerSprites, ModeThreeRocksAndAZeroPeriodMeansAThousandth) {
  OverlaySprites s = OverlayLayerSprites(Layer(3, 90, 0, 3, 0), kOverlayPicture);
  ASSERT_EQ(s.Count, 2);
  EXPECT_FLOAT_EQ(s.Sprites[0].Rotation, static_cast<float>(std::sin(3 / 0.001)));
  EXPECT_FLOAT_EQ(s.Sprites[1].Rotation, static_cast<float>(std::cos(3 / 0.001)));
  const uint32_t p200 = static_cast<uint32_t>(std::abs(std::nearbyint(200 * std::sin(3 / 500.0))));
  const uint32_t p250 = static_cast<uint32_t>(std::abs(std::nearbyint(250 * std::sin(3 / 500.0))));
  EXPECT_EQ(s.Sprites[0].Color, ColorARGB(90, 250, 230, p200));
  EXPECT_EQ(s.Sprites[1].Color, ColorARGB(90, p250, 240, 230));
  EXPECT_FLOAT_EQ(s.Sprites[0].Translation.x, 160 + 640);  // cos(0) swing
  EXPECT_FLOAT_EQ(s.Sprites[1].Translation.x, 160);
}

TEST(OverlayLayerSprites, ModesAboveThreeMoveLikeModeZeroAndAlphaZeroDrawsNothing) {
  OverlaySprites nine = OverlayLayerSprites(Layer(9, 255, 0.01f, 100), kOverlayPicture);
  OverlaySprites zero = OverlayLayerSprites(Layer(0, 255, 0.01f, 100), kOverlayPicture);
  ASSERT_EQ(nine.Count, 1);
  EXPECT_EQ(nine.Sprites[0].Translation.y, zero.Sprites[0].Translation.y);
  EXPECT_EQ(OverlayLayerSprites(Layer(2, 0, 0.01f, 100), kOverlayPicture).Count, 0);
}

class OverlayDraw : public ::testing::Test {
 protected:
  // A 640 × 480 screen with five textures, so index 4 is valid and index 5 is already past the
  // set.
  RecordingEngine engine{{640, 480, 60, gfx::D3DFMT_X8R8G8B8, 5}};
};

TEST_F(OverlayDraw, EverySpriteInItsOwnBeginEndPairWithTheChosenTexture) {
  DrawOverlay(engine.ctx(), {2, 4, 255, 1, 1, 1, 0, 0, 0.01f, 10});
  EXPECT_EQ(engine.rec->Names(), (std::vector<std::string>{"Sprite.Begin", "Sprite.Draw", "Sprite.End",
                                                           "Sprite.Begin", "Sprite.Draw", "Sprite.End"}));
  // args[0] of a recorded draw is the id of the texture it used.
  EXPECT_EQ(engine.rec->CallsNamed("Sprite.Draw")[0].args[0], engine.Id(engine.Device.Textures[4].Get()));
}

// Indices 200 and 5 both fall back to texture 0.
TEST_F(OverlayDraw, TextureIndexPastTheSetDrawsTextureZero) {
  DrawOverlay(engine.ctx(), {0, 200, 255, 1, 1, 1, 0, 0, 0, 0});
  DrawOverlay(engine.ctx(), {0, 5, 255, 1, 1, 1, 0, 0, 0, 0});
  for (const auto& c : engine.rec->CallsNamed("Sprite.Draw"))
    EXPECT_EQ(c.args[0], engine.Id(engine.Device.Textures[0].Get()));
}

TEST_F(OverlayDraw, AlphaZeroMakesNoSpriteCallAtAll) {
  DrawOverlay(engine.ctx(), {3, 1, 0, 1, 1, 1, 0, 0, 0, 0});
  EXPECT_TRUE(engine.rec->Calls().empty());
}

// With anchor 0 and scale 1, the sprite keeps the full width at x scale 1, is squeezed to 360/480
// vertically and starts at y 60.
TEST_F(OverlayDraw, FrameOverlayCoversThePicture) {
  DrawOverlay(engine.ctx(), {0, 1, 77, 0, 1.0f, 1.0f, 0, 0, 0, 0});
  auto draws = engine.rec->CallsNamed("Sprite.Draw");
  ASSERT_EQ(draws.size(), 1u);
  // texture, src rect (absent), scaling, centre, rotation, translation, colour
  const std::vector<double>& a = draws[0].args;
  EXPECT_EQ(a[1], 0);
  EXPECT_DOUBLE_EQ(a[7], 1.0);
  EXPECT_DOUBLE_EQ(a[8], static_cast<float>(360.0 / 480));
  EXPECT_EQ(a[12], 0);
  EXPECT_EQ(a[14], 0);
  EXPECT_EQ(a[15], 60);
  EXPECT_EQ(a[16], ColorARGB(77, 255, 255, 255));
}

// End follows the failed Draw, so the sprite pass is still closed. A later successful draw resets
// the message to "".
TEST_F(OverlayDraw, FailedSpriteDrawIsReportedAndStillEnded) {
  engine.rec->FailCall("Sprite.Draw", 1);
  std::string message;
  DrawSprite(engine.ctx(), engine.Device.Textures[0].Get(), {1, 1}, {0, 0}, {0, 0}, 0, 0xFFFFFFFF, message);
  EXPECT_EQ(message, "cannot draw sprite");
  EXPECT_EQ(engine.rec->Names(), (std::vector<std::string>{"Sprite.Begin", "Sprite.Draw", "Sprite.End"}));
  DrawSprite(engine.ctx(), engine.Device.Textures[0].Get(), {1, 1}, {0, 0}, {0, 0}, 0, 0xFFFFFFFF, message);
  EXPECT_EQ(message, "");
}

}  // namespace
}  // namespace rv3
