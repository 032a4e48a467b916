// Camera paths, the projection's aspect and the world transform's order.
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/d3dx.h"
#include "support/recording_engine.h"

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
  // At t = 1000 ms: t/2000 = 0.5, t/1000 = 1, t/600 = 5/3, t/200 = 5;
  // sin 0.5 = 0.4794255, sin 1 = 0.8414710, cos 1 = 0.5403023,
  // sin 5/3 = 0.9954080, cos 5/3 = -0.0957235, sin 5 = -0.9589243.
  struct Row {
    uint8_t path;
    D3DXVECTOR3 eye, at, up;
    float zNear, zFar;
  };
  const Row rows[] = {
      {0, {-0.1914471f, 1, 1.9908159f}, {1, 0, 0}, {0, 1, 0}, 2, 100},
      {1, {1.4382766f, 5.4030231f, 1.6829420f}, {0, 0.3f, 0}, {0, 0.5f, 0.8f}, 2, 100},
      {2, {1.4382766f, 1, 0}, {0, 0.3f, 0}, {0, 0.5f, 0.8f}, 1.5f, 100},
      {3, {0.6f, 4, 0.6f}, {0, -4, 0}, {1, 0.8414710f, 0.3f}, 0.4f, 100},
      {4, {0, 0.8f, 0}, {0.5f, 0.5f, -1}, {0, 1, 0}, 0.01f, 100},
      {5, {0.6f, 16.8294197f, 0.6f}, {0, -2, 0}, {0, 4, 8}, 0.01f, 100},
      {6, {0, 2.0410757f, 0}, {0, 0, -0.2871706f}, {1, 2, 0}, 0.01f, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.path));
    CameraPose p = CameraPathPose(r.path, 1000);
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

// Where hand geometry puts a point; turns are left-handed: looking from the
// positive end of the axis towards the origin, a positive angle is clockwise.
TEST(WorldMatrix, ScaleMoveThenTurnAboutZThenXThenY) {
  const float q = 3.14159265f / 2, pi = 2 * q, root3 = std::sqrt(3.0f);
  struct Case {
    const char* what;
    float scale[3], move[3], turn[3];
    D3DXVECTOR3 from, to;
  };
  const Case cases[] = {
      {"scale stretches each axis by its own factor", {0.5f, 2, 3}, {}, {}, {1, 1, 1}, {0.5f, 2, 3}},
      {"scale before move", {2, 2, 2}, {1, 0, 0}, {}, {1, 0, 0}, {3, 0, 0}},
      {"x turns y to z", {1, 1, 1}, {}, {q, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y turns x to -z", {1, 1, 1}, {}, {0, q, 0}, {1, 0, 0}, {0, 0, -1}},
      {"z turns x to y", {1, 1, 1}, {}, {0, 0, q}, {1, 0, 0}, {0, 1, 0}},
      {"a half turn about y reverses x and z", {1, 1, 1}, {}, {0, pi, 0}, {1, 0, 2}, {-1, 0, -2}},
      {"a sixth of a turn about z", {1, 1, 1}, {}, {0, 0, pi / 3}, {2, 0, 0}, {1, root3, 0}},
      {"z before x", {1, 1, 1}, {}, {q, 0, q}, {1, 0, 0}, {0, 0, 1}},
      {"x before y", {1, 1, 1}, {}, {q, q, 0}, {0, 1, 0}, {1, 0, 0}},
      {"z before y", {1, 1, 1}, {}, {0, q, q}, {1, 0, 0}, {0, 1, 0}},
      // (1,0,0) scaled to (2,0,0), moved to (2,1,0), turned about z to
      // (-1,2,0), about x to (-1,0,2), about y to (2,0,1).
      {"all of them", {2, 1, 1}, {0, 1, 0}, {q, q, q}, {1, 0, 0}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const D3DXMATRIX world = WorldMatrix(c.scale[0], c.scale[1], c.scale[2], c.move[0], c.move[1], c.move[2],
                                         c.turn[0], c.turn[1], c.turn[2]);
    ExpectNear(Transform(world, c.from), c.to);
  }
}

// Where a world point lands on the screen through the view and projection:
// x from -1 (left) to 1 (right), y from -1 (bottom) to 1 (top), depth from 0
// (near plane) to 1 (far plane).
struct ScreenPoint {
  float x, y, depth;
};

ScreenPoint OnScreen(RecordingEngine& engine, D3DXVECTOR3 p) {
  const D3DXVECTOR3 seen = Transform(engine.RecDevice().Transform(gfx::D3DTS_VIEW), p);
  const D3DXMATRIX m = engine.RecDevice().Transform(gfx::D3DTS_PROJECTION);
  float clip[4];
  for (int c = 0; c < 4; ++c)
    clip[c] = seen.x * m.m[0][c] + seen.y * m.m[1][c] + seen.z * m.m[2][c] + m.m[3][c];
  return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
}

TEST(Camera, SetCameraUsesTheWindowsOuterSize) {
  RecordingEngine engine;
  engine.Window.clientWidth = 800;
  engine.Window.clientHeight = 600;
  engine.Window.frame = 4;
  engine.Window.titleBar = 20;  // outer 808 x 628
  // From (3,0,0) towards the origin with y up: in left-handed space +z is on
  // the right. The view is 45 degrees high and aspect times as wide.
  SetCamera(engine.ctx(), {3, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1, 10, 0.25f);
  auto sets = engine.rec->CallsNamed("SetTransform");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].args[0], gfx::D3DTS_VIEW);
  EXPECT_EQ(sets[1].args[0], gfx::D3DTS_PROJECTION);
  const float aspect = static_cast<float>(808.0 / 628 + 0.25);
  const float edge = 2 * std::tan(3.14159265f / 8);  // half the view's height 2 ahead of the eye
  struct Case {
    const char* what;
    D3DXVECTOR3 point;
    float x, y;
  };
  const Case cases[] = {
      {"the target in the middle", {0, 0, 0}, 0, 0},
      {"up on the top edge", {1, edge, 0}, 0, 1},
      {"right on the right edge", {1, 0, edge * aspect}, 1, 0},
      {"down and left in the corner", {1, -edge, -edge * aspect}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenPoint got = OnScreen(engine, c.point);
    EXPECT_NEAR(got.x, c.x, 1e-5);
    EXPECT_NEAR(got.y, c.y, 1e-5);
    EXPECT_GT(got.depth, 0);
    EXPECT_LT(got.depth, 1);
  }
  // Straight ahead: the near plane 1 ahead of the eye, the far plane 10 ahead.
  EXPECT_NEAR(OnScreen(engine, {2, 0, 0}).depth, 0, 1e-5);
  EXPECT_NEAR(OnScreen(engine, {-7, 0, 0}).depth, 1, 1e-5);
  EXPECT_LT(OnScreen(engine, {1, 0, 0}).depth, OnScreen(engine, {0, 0, 0}).depth);
}

TEST(Camera, MoveCameraLooksAlongThePathWithTheBias) {
  RecordingEngine engine;
  engine.Window.clientWidth = 800;
  engine.Window.clientHeight = 600;
  MoveCamera(engine.ctx(), 3, 500, 0.25f);
  ASSERT_EQ(engine.rec->Count("SetTransform"), 2u);
  const CameraPose pose = CameraPathPose(3, 500);
  // The target in the middle, the up vector pointing up the screen, the near
  // and far planes at their distances along the line of sight.
  const ScreenPoint target = OnScreen(engine, pose.At);
  EXPECT_NEAR(target.x, 0, 1e-5);
  EXPECT_NEAR(target.y, 0, 1e-5);
  const ScreenPoint above =
      OnScreen(engine, {pose.At.x + pose.Up.x, pose.At.y + pose.Up.y, pose.At.z + pose.Up.z});
  EXPECT_NEAR(above.x, 0, 1e-5);
  EXPECT_GT(above.y, 0.01f);
  D3DXVECTOR3 sight{pose.At.x - pose.Eye.x, pose.At.y - pose.Eye.y, pose.At.z - pose.Eye.z};
  const float length = std::sqrt(sight.x * sight.x + sight.y * sight.y + sight.z * sight.z);
  auto ahead = [&](float distance) {
    const float k = distance / length;
    return D3DXVECTOR3{pose.Eye.x + sight.x * k, pose.Eye.y + sight.y * k, pose.Eye.z + sight.z * k};
  };
  EXPECT_NEAR(OnScreen(engine, ahead(pose.ZNear)).depth, 0, 1e-4);
  EXPECT_NEAR(OnScreen(engine, ahead(pose.ZFar)).depth, 1, 1e-4);
  // The same pose and bias set by hand give the same transforms.
  const D3DXMATRIX view = engine.RecDevice().Transform(gfx::D3DTS_VIEW);
  const D3DXMATRIX projection = engine.RecDevice().Transform(gfx::D3DTS_PROJECTION);
  SetCamera(engine.ctx(), pose.Eye, pose.At, pose.Up, pose.ZNear, pose.ZFar, 0.25f);
  ExpectSameMatrix(engine.RecDevice().Transform(gfx::D3DTS_VIEW), view);
  ExpectSameMatrix(engine.RecDevice().Transform(gfx::D3DTS_PROJECTION), projection);
}

TEST(Camera, SetWorldSetsTheWorldTransform) {
  RecordingEngine engine;
  SetWorld(engine.ctx(), 1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f);
  ASSERT_EQ(engine.rec->Count("SetTransform"), 1u);
  ExpectSameMatrix(engine.RecDevice().Transform(gfx::D3DTS_WORLD),
                   WorldMatrix(1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f));
}

}  // namespace
}  // namespace rv3
