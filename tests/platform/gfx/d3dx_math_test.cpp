// D3DX's left-handed matrix helpers against Direct3D's formulas, checked by
// where they send points (row vectors: v' = v x M).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/d3dx.h"

namespace rv3::gfx {
namespace {

struct Vec4 {
  float x, y, z, w;
};

Vec4 Apply(D3DXVECTOR3 v, const D3DXMATRIX& m) {
  float in[4] = {v.x, v.y, v.z, 1.0f};
  float out[4] = {};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c] += in[r] * m.m[r][c];
  return {out[0], out[1], out[2], out[3]};
}

void ExpectPoint(const Vec4& got, float x, float y, float z, float w = 1.0f) {
  EXPECT_NEAR(got.x, x, 1e-5f);
  EXPECT_NEAR(got.y, y, 1e-5f);
  EXPECT_NEAR(got.z, z, 1e-5f);
  EXPECT_NEAR(got.w, w, 1e-5f);
}

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

TEST(D3DXMathTest, IdentityScalingAndTranslation) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  ExpectPoint(Apply({1, 2, 3}, m), 1, 2, 3);
  D3DXMatrixScaling(&m, 2, 3, 4);
  ExpectPoint(Apply({1, 1, 1}, m), 2, 3, 4);
  D3DXMatrixTranslation(&m, 5, -6, 7);
  ExpectPoint(Apply({1, 1, 1}, m), 6, -5, 8);
}

TEST(D3DXMathTest, RotationsTurnLeftHanded) {
  // Looking down the axis toward the origin, a positive angle turns clockwise.
  struct Case {
    D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
    D3DXVECTOR3 from, to;
  };
  const Case cases[] = {
      {D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    c.rotate(&m, kHalfPi);
    ExpectPoint(Apply(c.from, m), c.to.x, c.to.y, c.to.z);
    c.rotate(&m, 0.3f);  // rows and columns stay unit length
    Vec4 p = Apply(c.from, m);
    EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f, 1e-6f);
  }
}

TEST(D3DXMathTest, MultiplyAppliesTheLeftMatrixFirst) {
  D3DXMATRIX s, t, st, ts;
  D3DXMatrixScaling(&s, 2, 2, 2);
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXMatrixMultiply(&st, &s, &t);
  D3DXMatrixMultiply(&ts, &t, &s);
  ExpectPoint(Apply({1, 0, 0}, st), 3, 2, 3);
  ExpectPoint(Apply({1, 0, 0}, ts), 4, 4, 6);
  // The output may be one of the inputs.
  D3DXMatrixMultiply(&s, &s, &t);
  ExpectPoint(Apply({1, 0, 0}, s), 3, 2, 3);
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXMatrixScaling(&s, 2, 2, 2);
  D3DXMatrixMultiply(&s, &t, &s);
  ExpectPoint(Apply({1, 0, 0}, s), 4, 4, 6);
}

TEST(D3DXMathTest, LookAtPutsTheTargetOnThePositiveZAxis) {
  D3DXMATRIX v;
  D3DXVECTOR3 eye{3, 0, 0}, at{0, 0, 0}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&v, &eye, &at, &up);
  ExpectPoint(Apply(at, v), 0, 0, 3);
  // zaxis = (-1, 0, 0); xaxis = up x zaxis = (0, 0, 1); yaxis = zaxis x xaxis = (0, 1, 0).
  ExpectPoint(Apply({0, 0, 1}, v), 1, 0, 3);
  ExpectPoint(Apply({0, 1, 0}, v), 0, 1, 3);
  ExpectPoint(Apply(eye, v), 0, 0, 0);
  // An up vector that is not perpendicular is only used for its direction.
  D3DXVECTOR3 eye2{0, 0, -5}, tiltedUp{0, 2, 1};
  D3DXMatrixLookAtLH(&v, &eye2, &at, &tiltedUp);
  ExpectPoint(Apply({0, 1, 0}, v), 0, 1, 5);
  ExpectPoint(Apply({1, 0, 0}, v), 1, 0, 5);
}

TEST(D3DXMathTest, PerspectiveMapsNearAndFarToZeroAndOne) {
  const float fov = 1.0f, aspect = 4.0f / 3.0f, zn = 0.5f, zf = 100.0f;
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, fov, aspect, zn, zf);
  const float yScale = 1.0f / std::tan(fov / 2);
  EXPECT_FLOAT_EQ(p.m[0][0], yScale / aspect);
  EXPECT_FLOAT_EQ(p.m[1][1], yScale);
  EXPECT_FLOAT_EQ(p.m[2][2], zf / (zf - zn));
  EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
  EXPECT_FLOAT_EQ(p.m[3][2], -zn * zf / (zf - zn));
  EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);
  Vec4 nearPoint = Apply({0, 0, zn}, p);
  EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-6f);
  Vec4 farPoint = Apply({0, 0, zf}, p);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-6f);
  // The top edge of the field of view reaches y = 1 after the divide; the
  // right edge x = 1 at aspect times that height.
  const float top = 10.0f * std::tan(fov / 2);
  Vec4 edge = Apply({top * aspect, top, 10.0f}, p);
  EXPECT_NEAR(edge.y / edge.w, 1.0f, 1e-5f);
  EXPECT_NEAR(edge.x / edge.w, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace rv3::gfx
