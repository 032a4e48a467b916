// Camera paths, the projection's aspect and the world transform's order.
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/d3dx.h"
#include "render/recording_engine.h"

namespace rv3 {
namespace {

using gfx::D3DXMATRIX;
using gfx::D3DXVECTOR3;
using testing::RecordingEngine;

D3DXVECTOR3 Transform(const D3DXMATRIX& m, D3DXVECTOR3 p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

void ExpectSameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(a.m[r][c], b.m[r][c]) << r << "," << c;
}

TEST(CameraPathPose, PathZeroAtTimeZero) {
  CameraPose p = CameraPathPose(0, 0);
  ExpectNear(p.Eye, {2, 1, 0});
  ExpectNear(p.At, {1, 0, 0});
  ExpectNear(p.Up, {0, 1, 0});
  EXPECT_EQ(p.ZNear, 2);
  EXPECT_EQ(p.ZFar, 100);
}

TEST(CameraPathPose, EveryPathFollowsItsTable) {
  const int32_t t = 1234;
  const double d = t;
  struct Row {
    uint8_t path;
    D3DXVECTOR3 eye, at, up;
    float zNear, zFar;
  };
  auto f = [](double v) { return static_cast<float>(v); };
  const Row rows[] = {
      {1,
       {f(3 * std::sin(d / 2000)), f(10 * std::cos(d / 1000)), f(2 * std::sin(d / 1000))},
       {0, 0.3f, 0},
       {0, 0.5f, 0.8f},
       2,
       100},
      {2, {f(3 * std::sin(d / 2000)), 1, 0}, {0, 0.3f, 0}, {0, 0.5f, 0.8f}, 1.5f, 100},
      {3, {0.6f, 4, 0.6f}, {0, -4, 0}, {1, f(std::sin(d / 1000)), 0.3f}, 0.4f, 100},
      {4, {0, 0.8f, 0}, {0.5f, 0.5f, -1}, {0, 1, 0}, 0.01f, 100},
      {5, {0.6f, f(20 * std::sin(d / 1000)), 0.6f}, {0, -2, 0}, {0, 4, 8}, 0.01f, 100},
      {6, {0, f(3 + std::sin(d / 200)), 0}, {0, 0, f(3 * std::cos(d / 600))}, {1, 2, 0}, 0.01f, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.path));
    CameraPose p = CameraPathPose(r.path, t);
    ExpectNear(p.Eye, r.eye);
    ExpectNear(p.At, r.at);
    ExpectNear(p.Up, r.up);
    EXPECT_EQ(p.ZNear, r.zNear);
    EXPECT_EQ(p.ZFar, r.zFar);
  }
}

TEST(CameraPathPose, PathsAboveSixFollowSix) {
  CameraPose a = CameraPathPose(200, 777), b = CameraPathPose(6, 777);
  ExpectNear(a.Eye, b.Eye);
  ExpectNear(a.At, b.At);
}

TEST(ProjectionAspect, OuterSizePlusBias) {
  EXPECT_FLOAT_EQ(ProjectionAspect(640, 480, 0), 4.0f / 3);
  EXPECT_NEAR(ProjectionAspect(640, 480, -0.5f), 0.8333, 1e-4);
  EXPECT_TRUE(std::isfinite(ProjectionAspect(640, 0, 0)));
}

TEST(WorldMatrix, UnitScaleWithoutMovesIsTheIdentity) {
  D3DXMATRIX id;
  gfx::D3DXMatrixIdentity(&id);
  ExpectSameMatrix(WorldMatrix(1, 1, 1, 0, 0, 0, 0, 0, 0), id);
}

TEST(WorldMatrix, MoveThenTurnSwingsAroundTheOrigin) {
  const float halfPi = 3.14159265f / 2;
  ExpectNear(Transform(WorldMatrix(1, 1, 1, 2, 0, 0, 0, halfPi, 0), {0, 0, 0}), {0, 0, -2});
}

TEST(WorldMatrix, ScaleMoveThenTurnAboutZThenXThenY) {
  const float q = 3.14159265f / 2;
  // (1,0,0) scaled to (2,0,0), moved to (2,1,0), turned about z to (-1,2,0),
  // about x to (-1,0,2), about y to (2,0,1).
  ExpectNear(Transform(WorldMatrix(2, 1, 1, 0, 1, 0, q, q, q), {1, 0, 0}), {2, 0, 1});
  D3DXMATRIX s, t, rx, ry, rz, grouped;
  gfx::D3DXMatrixScaling(&s, 0.5f, 2, 3);
  gfx::D3DXMatrixTranslation(&t, 1, -2, 0.5f);
  gfx::D3DXMatrixRotationX(&rx, 0.3f);
  gfx::D3DXMatrixRotationY(&ry, -1.1f);
  gfx::D3DXMatrixRotationZ(&rz, 2.0f);
  gfx::D3DXMatrixMultiply(&grouped, &rx, &ry);
  gfx::D3DXMatrixMultiply(&grouped, &rz, &grouped);
  gfx::D3DXMatrixMultiply(&grouped, &t, &grouped);
  gfx::D3DXMatrixMultiply(&grouped, &s, &grouped);
  ExpectSameMatrix(WorldMatrix(0.5f, 2, 3, 1, -2, 0.5f, 0.3f, -1.1f, 2.0f), grouped);
}

TEST(Camera, SetCameraUsesTheWindowsOuterSize) {
  RecordingEngine engine;
  engine.host.window.clientWidth = 800;
  engine.host.window.clientHeight = 600;
  engine.host.window.frame = 4;
  engine.host.window.titleBar = 20;  // outer 808 x 628
  engine.form.MoveCamera(3, 500, 0.25f);
  auto sets = engine.rec->CallsNamed("SetTransform");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].args[0], gfx::D3DTS_VIEW);
  EXPECT_EQ(sets[1].args[0], gfx::D3DTS_PROJECTION);
  CameraPose pose = CameraPathPose(3, 500);
  D3DXMATRIX view, projection;
  gfx::D3DXMatrixLookAtLH(&view, &pose.Eye, &pose.At, &pose.Up);
  gfx::D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4, static_cast<float>(808.0 / 628 + 0.25), 0.4f,
                                  100);
  ExpectSameMatrix(engine.Device().Transform(gfx::D3DTS_VIEW), view);
  ExpectSameMatrix(engine.Device().Transform(gfx::D3DTS_PROJECTION), projection);
}

TEST(Camera, SetWorldSetsTheWorldTransform) {
  RecordingEngine engine;
  engine.form.SetWorld(1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f);
  ASSERT_EQ(engine.rec->Count("SetTransform"), 1u);
  ExpectSameMatrix(engine.Device().Transform(gfx::D3DTS_WORLD),
                   WorldMatrix(1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f));
}

}  // namespace
}  // namespace rv3
