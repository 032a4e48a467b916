// DrawScreenCopies: the render-to-texture picture laid back onto the screen
// as sprites in one of ten patterns. Creating and filling the render target
// is the render pass's job.
#include "geometry/screen_copies.h"

#include <cmath>

#include "core/render_context.h"
#include "geometry/overlays.h"
#include "geometry/sprite_layers.h"
#include "geometry/vertex_formats.h"

namespace rv3 {
namespace {

// Keeps the low 8 bits of a rounded value, as the colour formulas ask.
uint32_t Low8(int64_t v) { return static_cast<uint32_t>(v) & 255u; }

// The two divisors below may be exactly 0 for unlucky scene values; such a
// divisor is taken as 1 so that no copy gets an infinite size or position.
double Divisor(double d) { return d == 0 ? 1.0 : d; }

}  // namespace

// The !(> 0) test also sends NaN to 0, and other values are truncated, so 254.7 gives 254.
uint8_t ScreenCopyModeLimit(float upperBorder) {
  // Borders outside the byte range are taken to their nearest end.
  if (!(upperBorder > 0)) return 0;
  if (upperBorder >= 255) return 255;
  return static_cast<uint8_t>(std::trunc(upperBorder));
}

void ForEachScreenCopy(const ScreenCopyPattern& pattern, PictureSize picture, uint16_t textureWidth,
                       uint16_t textureHeight, const std::function<void(const SpriteDraw&)>& emit) {
  using std::sin;
  const double W = picture.Width, H = picture.Height, B = picture.Border;
  const double t = pattern.Time, R = pattern.Rotation, S = pattern.Speed;
  uint32_t n = pattern.Count;
  // Scales the render target to fill the picture; for example, a 1024-wide target on an 800-wide
  // picture gives ax = 0.78125. A zero-sized target counts as 1.
  const double ax = W / (textureWidth ? textureWidth : 1), ay = H / (textureHeight ? textureHeight : 1);
  // With S = -0.01 the divisor would be 0, so it is taken as 1.
  const double q = t / Divisor(100 * S + 1);
  const gfx::D3DXVECTOR2 defaultCentre{static_cast<float>(W / 3), static_cast<float>(H / 2)};

  auto copy = [&](double sx, double sy, double tx, double ty, gfx::D3DXVECTOR2 centre, double rotation,
                  gfx::D3DCOLOR colour) {
    emit(SpriteDraw{{static_cast<float>(sx), static_cast<float>(sy)},
                    {static_cast<float>(tx), static_cast<float>(ty)},
                    centre,
                    static_cast<float>(rotation),
                    colour});
  };
  auto plain = [&](double sx, double sy, double tx, double ty, gfx::D3DCOLOR colour) {
    copy(sx, sy, tx, ty, defaultCentre, R, colour);
  };
  auto rnd = [](double v) { return RoundHalfEven(v); };

  // Modes 10..255 fall to the default case and emit nothing.
  switch (pattern.Mode) {
    case 0:
      // Mode 0 draws a full copy plus n + 1 quarter-size copies stacked in steps of H/4, bobbing
      // by up to 30 pixels.
      plain(ax, ay, 0, B, ColorARGB(255, 255, 255, 255));
      for (uint32_t k = 0; k <= n; ++k)
        plain(ax / 4, ay / 4, 0, rnd(30 * sin(q)) + k * H / 4, ColorARGB(180, 255, 255, 155));
      break;
    case 1:
      // k starts at 1, so n = 0 draws nothing. Alpha falls by 200k/n in integer division; for n =
      // 4, the copy at k = 4 has alpha 55.
      for (uint32_t k = 1; k <= n; ++k)
        plain(ax + k * ax / Divisor(100 * sin(q) + 1), ay, 0, B,
              ColorARGB(255 - (200 * k / n), 255, 255, 255));
      break;
    case 2: {
      // After the decrement, the loop yields n side-by-side copies, or one copy when n is 0. Each
      // copy is W/(n+1) wide.
      if (n > 0) --n;
      // If 100·sin(q) rounds to -50, its low 8 bits are 206, and adding 150 gives 356. ColorARGB
      // then keeps only the low byte as alpha, which is 100.
      const uint32_t alpha = Low8(RoundToInt(100 * sin(q))) + 150;
      for (uint32_t k = 0; k <= n; ++k)
        plain(ax / (n + 1), ay, k * W / (n + 1), B,
              ColorARGB(alpha, 255 - ((100 * k / (n + 1)) & 255), 255, 255));
      break;
    }
    case 3:
    case 4: {
      // n is taken as at least 1 so that k/n is defined. Mode 3 draws 5 copies and mode 4 draws 9,
      // each growing by k/n and shifted up-left; mode 4 also turns each copy by a further k/4
      // radian. Both modes end at alpha 55 (at k = 4 and k = 8).
      if (n == 0) n = 1;
      const gfx::D3DXVECTOR2 centre{static_cast<float>(W / 1.5), static_cast<float>(H / 2)};
      const uint32_t last = pattern.Mode == 3 ? 4 : 8;
      for (uint32_t k = 0; k <= last; ++k) {
        const double grow = 1 + static_cast<double>(k) / n;
        const double rotation = pattern.Mode == 3 ? R : R + k / 4.0;
        const double alpha = pattern.Mode == 3 ? 255 - rnd(50.0 * k) : 255 - rnd(25.0 * k);
        copy(grow * ax, grow * ay, -rnd(k * ax * W / (2.0 * n)), B - rnd(k * ay * H / (2.0 * n)), centre,
             rotation, ColorARGB(static_cast<uint32_t>(alpha), 255, 255, 255));
      }
      break;
    }
    case 5: {
      // Draws an n-by-n grid (1×1 when n is 0), with the full picture at alpha 150 laid over it
      // last.
      if (n > 0) --n;
      for (uint32_t j = 0; j <= n; ++j)
        for (uint32_t k = 0; k <= n; ++k)
          plain(ax / (n + 1), ay / (n + 1), k * W / (n + 1), j * H / (n + 1) + B,
                ColorARGB(255 - ((100 * j / (n + 1)) & 255), 255 - ((100 * k / (n + 1)) & 255), 255, 255));
      plain(ax, ay, 0, B, ColorARGB(150, 255, 255, 255));
      break;
    }
    case 6: {
      const double d = n;
      // Draws a pulsing full copy plus four tinted copies, each offset diagonally by n pixels.
      plain(ax, ay, 0, B, ColorARGB(Low8(RoundToInt(100 * sin(q))) + 150, 255, 255, 255));
      plain(ax, ay, -d, B - d, ColorARGB(130, 155, 200, 255));
      plain(ax, ay, d, B - d, ColorARGB(130, 200, 255, 155));
      plain(ax, ay, -d, B + d, ColorARGB(130, 255, 200, 155));
      plain(ax, ay, d, B + d, ColorARGB(130, 155, 255, 200));
      break;
    }
    case 7: {
      const gfx::D3DXVECTOR2 centre{static_cast<float>(W / 1.5), static_cast<float>(H / 1.5)};
      // Draws n + 1 copies growing by 1/40 per step and turning by sin(kS), then eleven
      // eighth-size copies down the left edge.
      for (uint32_t k = 0; k <= n; ++k) {
        const double grow = 1 + k / 40.0;
        copy(grow * ax, grow * ay, -rnd(k * ax * W / 80), B - rnd(k * ay * H / 80), centre, sin(k * S) + R,
             ColorARGB(static_cast<uint32_t>(255 - rnd(200.0 * k / (n + 1.0))), 255, 255, 255));
      }
      for (uint32_t k = 0; k <= 10; ++k)
        plain(ax / 8, ay / 8, 0, k * H / 8, ColorARGB(150, 255 - 5 * k, 155 + 10 * k, 55 + 10 * k));
      break;
    }
    case 8: {
      // n is taken as at least 1, so at least two faint alpha-20 copies follow the full one.
      if (n == 0) n = 1;
      const gfx::D3DXVECTOR2 centre{static_cast<float>(W / 1.5), static_cast<float>(H / 2)};
      copy(ax, ay, 0, B, centre, R, ColorARGB(255, 255, 255, 255));
      for (uint32_t k = 0; k <= n; ++k) {
        const double grow = 1 + k / 30.0;
        copy(grow * ax, grow * ay, -rnd(k * ax * W / 60), B - rnd(k * ay * H / 60), centre, R,
             ColorARGB(20, 255, 255, 255));
      }
      break;
    }
    case 9: {
      const gfx::D3DXVECTOR2 centre{static_cast<float>(W / 4), static_cast<float>(H / 2)};
      // A blue copy slightly larger and offset up-left sits under the full copy. The loop then
      // adds eleven small pairs (a tinted shadow and a white copy) that swing across the width and
      // grow with n.
      copy(ax + 0.05, ay + 0.05, -0.025 * W, B - 0.025 * W, centre, R, ColorARGB(200, 0, 0, 255));
      copy(ax, ay, 0, B, centre, R, ColorARGB(255, 255, 255, 255));
      for (uint32_t k = 0; k <= 10; ++k) {
        const double swing = std::abs(sin(t * S + k)) * W;
        copy(0.02 * ax * n + 0.05 * k + 0.04, 0.02 * ay * n + 0.05 * k + 0.04, swing - 0.02 * W,
             B + 30.0 * k - 0.02 * H, centre, R + 0.1 * k, ColorARGB(255, 55, 155, 255));
        copy(0.02 * ax * n + 0.05 * k, 0.02 * ay * n + 0.05 * k, swing, B + 30.0 * k, centre, R + 0.1 * k,
             ColorARGB(255, 255, 255, 255));
      }
      break;
    }
    default:
      break;
  }
}

void DrawScreenCopies(const RenderContext& ctx, ScreenCopyPattern Pattern) {
  // Modes above the context's limit are lowered to it.
  if (Pattern.Mode > ctx.ScreenCopyModeLimit) Pattern.Mode = ctx.ScreenCopyModeLimit;
  std::string message;  // a copy that fails is missing from this frame only
  ForEachScreenCopy(Pattern, {ctx.Screen.ScreenWidth, ctx.Screen.ScreenHeight, ctx.Screen.CinemaBorderHeight},
                    ctx.Screen.R2TCurrentWidth, ctx.Screen.R2TCurrentHeight, [&](const SpriteDraw& s) {
                      DrawSprite(ctx, ctx.Device.R2TTexture.Get(), s.Scaling, s.Translation, s.RotationCenter,
                                 s.Rotation, s.Color, message);
                    });
}

}  // namespace rv3
