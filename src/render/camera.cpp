// View, projection and world transforms: the camera paths, SetCamera and
// SetWorld. Everything else about drawing is left to the render pass.
#include "render/camera.h"

#include <cmath>

#include "core/render_context.h"
#include "platform/gfx/d3dx.h"

namespace rv3 {
namespace {

// Narrows each coordinate to float, so the path formulas below can be written in double precision.
gfx::D3DXVECTOR3 Vec(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace

// Each path is a closed formula of scene time, so a pose depends only on the time given and never
// on an earlier frame. Paths 6 to 255 all take the default branch, the only one with a far plane
// of 10.
CameraPose CameraPathPose(uint8_t cameraPath, int32_t sceneTime) {
  using std::cos;
  using std::sin;
  // Converted once so every division below is floating-point; an integer t / 600 would move the
  // angle only once every 600 units.
  const double t = sceneTime;
  switch (cameraPath) {
    case 0:
      // The eye circles the y axis at radius 2 and height 1, one turn per 2π·600 (about 3770 time
      // units), while looking at a fixed point.
      return {Vec(2 * cos(t / 600), 1, 2 * sin(t / 600)), Vec(1, 0, 0), Vec(0, 1, 0), 2, 100};
    case 1:
      return {Vec(3 * sin(t / 2000), 10 * cos(t / 1000), 2 * sin(t / 1000)), Vec(0, 0.3, 0), Vec(0, 0.5, 0.8),
              2, 100};
    case 2:
      return {Vec(3 * sin(t / 2000), 1, 0), Vec(0, 0.3, 0), Vec(0, 0.5, 0.8), 1.5f, 100};
    case 3:
      return {Vec(0.6, 4, 0.6), Vec(0, -4, 0), Vec(1, sin(t / 1000), 0.3), 0.4f, 100};
    case 4:
      return {Vec(0, 0.8, 0), Vec(0.5, 0.5, -1), Vec(0, 1, 0), 0.01f, 100};
    case 5:
      return {Vec(0.6, 20 * sin(t / 1000), 0.6), Vec(0, -2, 0), Vec(0, 4, 8), 0.01f, 100};
    default:
      return {Vec(0, 3 + sin(t / 200), 0), Vec(0, 0, 3 * cos(t / 600)), Vec(1, 2, 0), 0.01f, 10};
  }
}

float ProjectionAspect(int outerWidth, int outerHeight, float aspectBias) {
  // A window reported zero pixels high has no ratio; one pixel stands in.
  double height = outerHeight > 0 ? outerHeight : 1;
  // For an 800 by 600 window and a bias of 0.1, the ratio is 1.333 + 0.1 = 1.433; the bias is
  // added after the division, not scaled by it.
  return static_cast<float>(outerWidth / height + aspectBias);
}

gfx::D3DXMATRIX WorldMatrix(float scaleX, float scaleY, float scaleZ, float moveX, float moveY, float moveZ,
                            float turnX, float turnY, float turnZ) {
  gfx::D3DXMATRIX s, t, rx, ry, rz, world;
  gfx::D3DXMatrixScaling(&s, scaleX, scaleY, scaleZ);
  gfx::D3DXMatrixTranslation(&t, moveX, moveY, moveZ);
  gfx::D3DXMatrixRotationX(&rx, turnX);
  gfx::D3DXMatrixRotationY(&ry, turnY);
  gfx::D3DXMatrixRotationZ(&rz, turnZ);
  // With row vectors, the product s·t·rz·rx·ry applies the scale first and the turns last, so the
  // translation is itself turned about the origin. Reordering these four multiplications moves
  // every object drawn with this matrix.
  gfx::D3DXMatrixMultiply(&world, &rx, &ry);
  gfx::D3DXMatrixMultiply(&world, &rz, &world);
  gfx::D3DXMatrixMultiply(&world, &t, &world);
  gfx::D3DXMatrixMultiply(&world, &s, &world);
  return world;
}

void SetCamera(const RenderContext& ctx, gfx::D3DXVECTOR3 Eye, gfx::D3DXVECTOR3 At, gfx::D3DXVECTOR3 Up,
               float ZNear, float ZFar, float AspectBias) {
  gfx::D3DXMATRIX view, projection;
  gfx::D3DXMatrixLookAtLH(&view, &Eye, &At, &Up);
  ctx.Device.D3DDevice->SetTransform(gfx::D3DTS_VIEW, &view);
  constexpr float kPi = 3.1415927f;
  float aspect = ProjectionAspect(ctx.Window.OuterWidth(), ctx.Window.OuterHeight(), AspectBias);
  // The vertical field of view is fixed at π/4; only the aspect ratio and the clip planes vary
  // between calls.
  gfx::D3DXMatrixPerspectiveFovLH(&projection, kPi / 4, aspect, ZNear, ZFar);
  ctx.Device.D3DDevice->SetTransform(gfx::D3DTS_PROJECTION, &projection);
}

void MoveCamera(const RenderContext& ctx, uint8_t CameraPath, int32_t SceneTime, float AspectBias) {
  CameraPose pose = CameraPathPose(CameraPath, SceneTime);
  SetCamera(ctx, pose.Eye, pose.At, pose.Up, pose.ZNear, pose.ZFar, AspectBias);
}

void SetWorld(const RenderContext& ctx, float ScaleX, float ScaleY, float ScaleZ, float MoveX, float MoveY,
              float MoveZ, float TurnX, float TurnY, float TurnZ) {
  gfx::D3DXMATRIX world = WorldMatrix(ScaleX, ScaleY, ScaleZ, MoveX, MoveY, MoveZ, TurnX, TurnY, TurnZ);
  ctx.Device.D3DDevice->SetTransform(gfx::D3DTS_WORLD, &world);
}

}  // namespace rv3
