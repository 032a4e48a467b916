// DrawCopies: up to 65535 scaled, moving copies of the object's first 52
// primitives, each with its own world transform and optional blend factors.
// The caller binds the vertex buffer, its format and the texture.
#include "render/copies.h"

#include <algorithm>
#include <cmath>

#include "core/render_context.h"
#include "render/camera.h"

namespace rv3 {
namespace {

constexpr gfx::UINT kCopyPrimitiveCount = 52;

WorldArgs Args(double sx, double sy, double sz, double mx, double my, double mz, double tx, double ty,
               double tz) {
  auto f = [](double v) { return static_cast<float>(v); };
  return {f(sx), f(sy), f(sz), f(mx), f(my), f(mz), f(tx), f(ty), f(tz)};
}

// The sum passed in is an int, so a negative wobble clamps to 0 instead of wrapping as a uint8_t
// would.
int Limit(int v, int high) { return std::clamp(v, 0, high); }

}  // namespace

std::optional<WorldArgs> CopyWorld(uint8_t copyMotion, uint32_t k, uint32_t sceneTime, float copyScale) {
  using std::cos;
  using std::sin;
  const double t = sceneTime;
  // w grows with the copy number (copy 100 gives 1), so later copies are larger and, through q,
  // turn faster; a swings with time between ±k/600. For k = 100 at t = 1000: w = 1, a ≈ 0.15, q =
  // 2.
  const float w = static_cast<float>(k / 100.0);
  const float a = static_cast<float>(sin(0.002 * t) * k / 600);
  const double e = copyScale;
  const double q = 0.002 * t * w;
  switch (copyMotion) {
    case 0:
      return Args(a, a, e, 0, 2 * cos(q / 10), 2 * sin(q / 10), 8 * cos(q / 10), q / 10, 0);
    case 1:
      return Args(e, a, w, 2 * cos(q / 10), 1, 2 * sin(q / 10), 1, q / 2, 0);
    case 2:
      return Args(e, w, e, 2 * cos(q), 2 * sin(q / 20), 1, 1, q / 10, cos(q / 10));
    case 3:
      return Args(w, w, w, 2 * sin(q), 2 * sin(q / 20), 1, 1, q / 10, cos(q / 10));
    case 4:
      return Args(e, a, e, 4 * sin(0.01 * t * w), 2 * cos(0.0012 * t * w / 20), 1, 0, 0.0008 * t * w / 10,
                  cos(0.0008 * t * w / 12));
    default:
      // Motions 5 and up leave the world transform as it was, so every copy is drawn in the same
      // place.
      return std::nullopt;
  }
}

CopyBlend CopyBlendFactors(uint8_t copyBlendMode, uint32_t k, uint32_t sceneTime, uint8_t srcBlend,
                           uint8_t destBlend) {
  const double t = sceneTime;
  auto wobble = [](double amplitude, double angle) {
    // Truncation toward zero makes the offset an integer no larger in size than the amplitude.
    return static_cast<int>(std::trunc(amplitude * std::sin(angle)));
  };
  CopyBlend b;
  switch (copyBlendMode) {
    case 1:
      b.Dest = Limit(destBlend + wobble(5, 0.001 * t + 0.01 * k), 12);
      break;
    case 2:
      b.Src = Limit(srcBlend + wobble(7, 0.001 * t + 0.1 * k), 13);
      break;
    case 3: {
      int v = Limit(srcBlend + wobble(2, 0.001 * t + 0.1 * k), 12);
      // Src and Dest always sum to 13 here: v from 0 to 12 gives Src from 13 down to 1.
      b.Src = 13 - v;
      b.Dest = v;
      break;
    }
    case 4: {
      int v = Limit(destBlend + wobble(2, 0.01 * t + k), 12);
      b.Src = 13 - v;
      b.Dest = v;
      break;
    }
    default:
      break;
  }
  return b;
}

void DrawCopies(const RenderContext& ctx, const ObjectCopies& c) {
  // Computed once, outside the loop, since it depends only on the primitive type.
  const gfx::UINT primitives = PrimitivesThatFit(c.ObjectPrimitiveType, kCopyPrimitiveCount);
  // k is 32-bit because CopyCount can be 65535, and a 16-bit counter would wrap to 0 and never
  // exceed it. Copies are numbered from 1, so a count of 0 draws nothing.
  for (uint32_t k = 1; k <= c.CopyCount; ++k) {
    if (auto world = CopyWorld(c.CopyMotion, k, c.SceneTime, c.CopyScale))
      SetWorld(ctx, world->ScaleX, world->ScaleY, world->ScaleZ, world->MoveX, world->MoveY, world->MoveZ,
               world->TurnX, world->TurnY, world->TurnZ);
    CopyBlend blend = CopyBlendFactors(c.CopyBlendMode, k, c.SceneTime, c.SrcBlend, c.DestBlend);
    if (blend.Src) ctx.Device.D3DDevice->SetRenderState(gfx::D3DRS_SRCBLEND, *blend.Src);
    if (blend.Dest) ctx.Device.D3DDevice->SetRenderState(gfx::D3DRS_DESTBLEND, *blend.Dest);
    ctx.Device.D3DDevice->DrawPrimitive(static_cast<gfx::D3DPRIMITIVETYPE>(c.ObjectPrimitiveType), 0,
                                        primitives);
  }
  // Blend modes can leave the device holding the last copy's factors; putting back the frame's
  // factors keeps later draws unaffected. Mode 0 changes nothing, so it skips this step.
  if (c.CopyBlendMode != 0) {
    ctx.Device.D3DDevice->SetRenderState(gfx::D3DRS_SRCBLEND, c.SrcBlend);
    ctx.Device.D3DDevice->SetRenderState(gfx::D3DRS_DESTBLEND, c.DestBlend);
  }
}

}  // namespace rv3
