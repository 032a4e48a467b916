// D3DX's left-handed matrix helpers, row-vector convention (v' = v x M),
// depth mapped to 0..1 by the projection.
#include <cmath>

#include "platform/gfx/d3dx.h"

namespace rv3::gfx {
namespace {

D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back as zero rather than dividing by 0. So an eye equal to at, or an up
// parallel to the view, gives zero axes.
D3DXVECTOR3 Normalize(const D3DXVECTOR3& v) {
  float len = std::sqrt(Dot(v, v));
  if (len == 0.0f) return {0, 0, 0};
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = {};
  for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // z points from eye to at, and x = up x z is perpendicular to it. Since both are unit and
  // perpendicular, y = z x x needs no normalising.
  D3DXVECTOR3 z = Normalize(Sub(*at, *eye));
  D3DXVECTOR3 x = Normalize(Cross(*up, z));
  // The axes go in as columns, and the last row moves the eye to the origin. With eye (0, 0, -5)
  // looking at the origin and up (0, 1, 0), x is (1, 0, 0), y is (0, 1, 0) and the last row is (0,
  // 0, 5, 1).
  D3DXVECTOR3 y = Cross(z, x);
  *out = {{{x.x, y.x, z.x, 0},
           {x.y, y.y, z.y, 0},
           {x.z, y.z, z.z, 0},
           {-Dot(x, *eye), -Dot(y, *eye), -Dot(z, *eye), 1}}};
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
  float yScale = 1.0f / std::tan(fovY / 2);
  // Aspect is width over height. A 90-degree fovY gives yScale 1, and an aspect of 2 then gives
  // xScale 0.5.
  float xScale = yScale / aspect;
  *out = {};
  out->m[0][0] = xScale;
  out->m[1][1] = yScale;
  // m[2][3] copies view z into w, so after the divide zNear maps to 0 and zFar to 1. With near 1
  // and far 100, m22 is 100/99 and m32 is -100/99, so z = 1 gives 0.
  out->m[2][2] = zFar / (zFar - zNear);
  out->m[2][3] = 1.0f;
  out->m[3][2] = -zNear * zFar / (zFar - zNear);
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  D3DXMatrixIdentity(out);
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

// Row vectors carry the translation in the bottom row, which picks it up through the vector's w of
// 1.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  out->m[1][1] = c;
  out->m[1][2] = s;
  // With row vectors, the y axis (0, 1, 0) becomes row 1, so 90 degrees turns it to (0, 0, 1).
  out->m[2][1] = -s;
  out->m[2][2] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  out->m[0][0] = c;
  out->m[0][2] = -s;
  out->m[2][0] = s;
  out->m[2][2] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  // The result is built in a temporary, so out may be m1 or m2 without reading entries already
  // overwritten.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      // Row i of m1 times column j of m2. With row vectors, v x (m1 x m2) applies m1 first.
      for (int k = 0; k < 4; ++k) sum += m1->m[i][k] * m2->m[k][j];
      r.m[i][j] = sum;
    }
  *out = r;
  return out;
}

}  // namespace rv3::gfx
