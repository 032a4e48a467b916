// Sprite overlay layers: DrawSprite (one sprite in its own Begin/End pair)
// and DrawOverlay (one textured layer in one of four motion modes). When each
// layer is drawn and under which blend states is the render pass's choice.
#include "geometry/overlays.h"

#include <cmath>
#include <cstdlib>

#include "core/render_context.h"
#include "geometry/object_draw.h"
#include "geometry/sprite_layers.h"
#include "geometry/vertex_formats.h"

namespace rv3 {

// Positions are in pixels. PosX and PosY are fractions of the picture, py sits below the top
// letterbox bar, and ux and uy are 1% of the width and height. Scaling is relative to 640×480, so
// ScaleX 1 on a 1280-wide picture becomes 2.
OverlaySprites OverlayLayerSprites(const OverlayLayer& layer, PictureSize picture) {
  OverlaySprites out;
  const double w = picture.Width, h = picture.Height, b = picture.Border, t = layer.Time;
  const double speed = layer.Speed;
  const gfx::D3DXVECTOR2 scaling{static_cast<float>(w / 640 * layer.ScaleX),
                                 static_cast<float>(h / 480 * layer.ScaleY)};
  const double px = w * layer.PosX, py = h * layer.PosY + b;
  const double ux = w / 100, uy = h / 100;
  // The pulse follows |sin(t/500)|; at t = 785 it is about 250 (or 200).
  const uint32_t p250 = static_cast<uint32_t>(std::llabs(RoundToInt(250 * std::sin(t / 500))));
  const uint32_t p200 = static_cast<uint32_t>(std::llabs(RoundToInt(200 * std::sin(t / 500))));
  // A layer with zero alpha yields no sprites.
  if (layer.Alpha == 0) return out;

  // Modes above 3 draw as mode 0.
  const uint8_t mode = layer.Mode > 3 ? 0 : layer.Mode;
  const uint32_t alpha = layer.Alpha;
  const gfx::D3DXVECTOR2 thirdCentre{static_cast<float>(picture.Width / 3),
                                     static_cast<float>(picture.Height / 2)};
  const gfx::D3DXVECTOR2 halfCentre{static_cast<float>(picture.Width / 2),
                                    static_cast<float>(picture.Height / 2)};
  // Each mode adds at most two sprites, matching the size of Sprites.
  auto add = [&](double x, double y, gfx::D3DXVECTOR2 centre, double rotation, gfx::D3DCOLOR colour) {
    out.Sprites[out.Count++] = {scaling,
                                {static_cast<float>(x), static_cast<float>(y)},
                                centre,
                                static_cast<float>(rotation),
                                colour};
  };
  switch (mode) {
    case 0:
      // Mode 0 rises by speed% of the height per time unit. For example, t = 100 at speed 0.5 puts
      // it half the height above py. Mode 1 moves right in the same way.
      add(px, py - t * speed * uy, thirdCentre, 0, ColorARGB(alpha, 255, 255, 255));
      break;
    case 1:
      add(px + t * speed * ux, py, thirdCentre, 0, ColorARGB(alpha, p250, 200, 250));
      break;
    case 2:
      // The pair swings up to a full width (100 ux) either side of px. The second sprite sits half
      // a width further left at half the alpha.
      add(px + RoundHalfEven(100 * ux * std::sin(t * speed)), py, halfCentre, 0,
          ColorARGB(alpha, p250, 200, 150));
      add(px + RoundHalfEven(100 * ux * std::cos(t * speed)) - 50 * ux, py, halfCentre, 0,
          ColorARGB(alpha / 2, p250, 200, 150));
      break;
    default: {
      // A zero period would divide by zero; the rotation stays between -1 and 1 radian.
      const double period = layer.Period == 0 ? 0.001 : static_cast<double>(layer.Period);
      add(px + RoundHalfEven(100 * ux * std::cos(t * speed)), py, halfCentre, std::sin(t / period),
          ColorARGB(alpha, 250, 230, p200));
      add(px + RoundHalfEven(100 * ux * std::sin(t * speed)), py, halfCentre, std::cos(t / period),
          ColorARGB(alpha, p250, 240, 230));
      break;
    }
  }
  return out;
}

void DrawSprite(const RenderContext& ctx, gfx::IDirect3DTexture8* Texture, gfx::D3DXVECTOR2 Scaling,
                gfx::D3DXVECTOR2 Translation, gfx::D3DXVECTOR2 RotationCenter, float Rotation,
                gfx::D3DCOLOR Color, std::string& Message) {
  // Cleared on each call so that it reports only this sprite.
  Message.clear();
  ctx.Device.Sprite->Begin();
  if (gfx::FAILED(ctx.Device.Sprite->Draw(Texture, nullptr, &Scaling, &RotationCenter, Rotation, &Translation,
                                          Color)))
    Message = "cannot draw sprite";
  ctx.Device.Sprite->End();
}

void DrawOverlay(const RenderContext& ctx, OverlayLayer Layer) {
  // An index past the last loaded texture falls back to texture 0.
  if (Layer.TextureIndex > ctx.TextureCount - 1) Layer.TextureIndex = 0;
  gfx::IDirect3DTexture8* texture = LoadedTexture(ctx.Device.Textures, Layer.TextureIndex);
  OverlaySprites sprites = OverlayLayerSprites(
      Layer, {ctx.Screen.ScreenWidth, ctx.Screen.ScreenHeight, ctx.Screen.CinemaBorderHeight});
  std::string message;  // a sprite that fails is missing from this frame only
  for (int n = 0; n < sprites.Count; ++n) {
    const SpriteDraw& s = sprites.Sprites[n];
    DrawSprite(ctx, texture, s.Scaling, s.Translation, s.RotationCenter, s.Rotation, s.Color, message);
  }
}

}  // namespace rv3
