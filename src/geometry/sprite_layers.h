// What the sprite layers draw, as pure functions: the sprites of an overlay
// layer and of a screen-copy pattern, each with scaling, translation, rotation
// centre, rotation and tint. DrawOverlay and DrawScreenCopies send them to
// DrawSprite.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/gfx/d3d8types.h"

namespace rv3 {

struct SpriteDraw {
  gfx::D3DXVECTOR2 Scaling, Translation, RotationCenter;
  float Rotation;
  gfx::D3DCOLOR Color;
};

// The picture's sizes: back-buffer width, the height between the letterbox
// bars, and the height of one bar.
struct PictureSize {
  uint16_t Width, Height, Border;
};

// Nearest integer, halves to even (the default rounding mode).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// The same as an integer; values without one (infinite, not a number, out of
// range) count as 0.
inline int64_t RoundToInt(double v) {
  double r = std::nearbyint(v);
  return std::isfinite(r) && std::abs(r) < 9.0e18 ? static_cast<int64_t>(r) : 0;
}

struct OverlayLayer {
  uint8_t Mode, TextureIndex, Alpha;
  float Period, ScaleX, ScaleY, PosX, PosY, Speed;
  int32_t Time;
};

// The sprites of one overlay layer, in drawing order (none, one or two).
struct OverlaySprites {
  int Count = 0;
  SpriteDraw Sprites[2];
};
OverlaySprites OverlayLayerSprites(const OverlayLayer& layer, PictureSize picture);

struct ScreenCopyPattern {
  uint8_t Mode;  // already limited by the parameter's border
  uint16_t Count;
  float Rotation, Speed;
  int32_t Time;
};

// Calls emit(const SpriteDraw&) for every copy of the pattern, in drawing
// order; textureWidth and textureHeight are the render target's size.
// A pattern of 10..255 draws nothing.
void ForEachScreenCopy(const ScreenCopyPattern& pattern, PictureSize picture, uint16_t textureWidth,
                       uint16_t textureHeight, const std::function<void(const SpriteDraw&)>& emit);

// The highest pattern the parameter's upper border lets through.
uint8_t ScreenCopyModeLimit(float upperBorder);

}  // namespace rv3
