// Builds the object's 211 vertices and puts them into the two vertex buffers
// that the render pass, the copies and the particle layers draw from.
#include "geometry/geometry_build.h"

#include <cmath>
#include <cstring>

#include "core/render_context.h"

namespace rv3 {
namespace {

// Kept in double so the curve formulas run at full precision; ComputeObjectVertices narrows each
// coordinate to float only when it stores it in the vertex.
struct Position {
  double x, y, z;
};

// Picks one of seven parametric curves, with i as the vertex index 0..210. The default formula
// divides by p2 and p3, kind 1 by p2 and kind 2 by p1, which is why the caller replaces a zero
// there. For example, kind 3 at i = 0 gives (1, 1, 0), and kind 5 at i = 100 gives a point on a
// spiral of x radius 1 and y radius 2 at height p3.
Position CurvePoint(uint8_t kind, double i, double p1, double p2, double p3) {
  using std::cos;
  using std::sin;
  switch (kind) {
    case 1:
      return {sin(2 * p1 * i), cos(i / (2 * p2)), cos(3 * p3 * i)};
    case 2:
      return {cos(i / (4 * p1)), cos(i * p2), sin(i * p3)};
    case 3:
      return {cos(i * p1), cos(i * p2), sin(i * p3)};
    case 4:
      return {sin(i * p1), cos(i * p2) * sin(i * p2), sin(i) * i * p3};
    case 5:
      return {cos(i * p1) * 0.01 * i, sin(i * p1) * 0.02 * i, 0.01 * i * p3};
    case 6:
      return {cos(i * p1) * 0.01 * i + sin(i * p1) * 0.02 * i,
              sin(i * p2) * 0.02 * i + cos(i * p2) * 0.03 * i,
              sin(i * p3) * 0.02 * i - cos(i * p3) * 0.02 * i + 0.02 * i};
    default:
      return {sin(i / 4) * 4 * p1, cos(i / (2 * p2)), sin(i / 2) + i / (40 * p3)};
  }
}

// ColorARGB does not mask, so i + 220 passes 255 from i = 36 on. For kind 0 at i = 40, a and r are
// both 260, and the packed word has alpha 0x05 and red 0x04. Since i stays at 210 or below, 255 -
// i and 250 - i never go negative.
void SetColours(uint8_t kind, uint32_t i, TMainVertex& v) {
  switch (kind) {
    case 0:
    case 1:
      v.Diffuse = ColorARGB(i + 220, i + 220, 160, 210);
      v.Specular = ColorARGB(120, 255, 192, 144);
      break;
    case 2:
      v.Diffuse = ColorARGB(220, 200, 140, 30);
      v.Specular = ColorARGB(120, 255 - i, 238, 160);
      break;
    case 3:
      v.Diffuse = ColorARGB(120, i + 220, i + 140, 230);
      v.Specular = ColorARGB(120, 160, 238, 255);
      break;
    case 4:
    case 5:
      v.Diffuse = ColorARGB(220, 200, i, 240);
      v.Specular = ColorARGB(120, 100, 100, i);
      break;
    default:
      v.Diffuse = ColorARGB(220, 200, i, i);
      v.Specular = ColorARGB(200, 150, 100, 250 - i);
      break;
  }
}

// Vertex i takes texture step (i mod 3) + 1; each group of kinds orders the
// three corners differently.
void SetTexCoords(uint8_t kind, int step, TMainVertex& v) {
  // Rows are the kind groups and columns are steps 1..3, each holding a (U, V) pair.
  static constexpr float kCorners[3][3][2] = {
      {{1, 0}, {0, 1}, {1, 1}},  // kinds 0, 1, 2
      {{0, 1}, {1, 0}, {1, 1}},  // kind 3
      {{1, 1}, {0, 1}, {1, 0}},  // kinds 4, 5, 6
  };
  // step must be 1..3, so step - 1 is a valid column.
  int group = kind <= 2 ? 0 : kind == 3 ? 1 : 2;
  v.U = kCorners[group][step - 1][0];
  v.V = kCorners[group][step - 1][1];
}

// Each test reads the coordinate as the steps before it left it; the odd
// snaps (mode 1 sends x above L to -L, ...) are part of each mode's look.
void LimitToBox(uint8_t mode, float l, TMainVertex& v) {
  // These are references, so each snap writes straight into the vertex.
  float& x = v.X;
  float& y = v.Y;
  float& z = v.Z;
  // In mode 1, l can be negative, which reverses what each test keeps. In mode 4, y is never
  // touched, and x always ends at exactly l or -l.
  switch (mode) {
    case 1:
      if (x > l) x = -l;
      if (x < -l) x = -l;
      if (!(y <= -l)) y = l;
      if (!(y >= l)) y = -l;
      if (z > l) z = l;
      if (z < -l) z = -l;
      break;
    case 2:
      if (!(x <= -l)) x = l;
      if (x < -l) x = -l;
      if (y > l) y = l;
      if (!(y >= l)) y = -l;
      if (z > l) z = l;
      if (z < -l) z = l;
      break;
    case 3:
      if (x > l) x = l;
      if (x < -l) x = -l;
      if (y > l) y = l;
      if (y < -l) y = l;
      if (z > l) z = l;
      if (z < -l) z = -l;
      break;
    case 4:
      if (x > l) x = l;
      if (!(x >= l)) x = -l;
      if (z > l) z = l;
      if (z < -l) z = -l;
      break;
    default:
      break;
  }
}

// runningTime is in milliseconds. Mode 1 ranges from -2.5 to 3.5, and the other modes are never
// negative. At 1571 ms, t is about 1.571, so mode 1 gives about 3.5 and mode 4 about 0.
float BoxHalfSize(uint8_t mode, uint32_t runningTime) {
  double t = runningTime / 1000.0;
  switch (mode) {
    case 1:
      return static_cast<float>(3 * std::sin(t) + 0.5);
    case 2:
      return static_cast<float>(std::abs(std::sin(t)) + 0.5);
    case 3:
      return static_cast<float>(std::abs(std::sin(t)));
    case 4:
      return static_cast<float>(std::abs(2 * std::cos(t)));
    default:
      return 0;
  }
}

}  // namespace

void ComputeObjectVertices(uint8_t shapeKind, uint8_t boxMode, float p1, float p2, float p3,
                           uint32_t runningTime, MainVertexArray& out) {
  // Any kind above 6 draws as kind 0.
  uint8_t kind = shapeKind > 6 ? 0 : shapeKind;
  // A zero would divide by zero or flatten the curve; only these stand in.
  if (kind == 0) {
    if (p2 == 0) p2 = 0.001f;
    if (p3 == 0) p3 = 0.001f;
  } else if (kind == 1) {
    if (p2 == 0) p2 = 0.001f;
  } else if (p1 == 0) {
    p1 = 0.001f;
  }

  // step runs 1, 2, 3, 1, … over n = 0, 1, 2, 3, …
  int step = 0;
  for (int n = 0; n < kObjectVertexCount; ++n) {
    TMainVertex& v = out[n];
    double i = n;
    Position p = CurvePoint(kind, i, p1, p2, p3);
    v.X = static_cast<float>(p.x);
    v.Y = static_cast<float>(p.y);
    v.Z = static_cast<float>(p.z);
    // For kind 6, every eighth vertex (0, 8, …, 208) is thrown outward: x and y are scaled by up
    // to 10 and z is cut to 1%.
    if (kind == 6 && n % 8 == 0) {
      v.X = static_cast<float>(std::sin(0.01 * i) * 10 * v.X);
      v.Y = static_cast<float>(std::cos(0.01 * i) * 10 * v.Y);
      v.Z = static_cast<float>(0.01 * v.Z);
    }
    SetColours(kind, static_cast<uint32_t>(n), v);
    if (++step > 3) step = 1;
    SetTexCoords(kind, step, v);
    // Only every fourth vertex gets a nonzero normal, and it is not normalised. For example, n = 8
    // gives (8, 8, -8), and the others get (0, 0, 0).
    float normal = n % 4 == 0 ? static_cast<float>(n) : 0.0f;
    v.NX = normal;
    v.NY = normal;
    v.NZ = -normal;
  }

  // The box is applied after the whole chain is built and affects every vertex. Its size follows
  // the running time, so a boxed object changes on every frame.
  if (boxMode >= 1 && boxMode <= 4) {
    float l = BoxHalfSize(boxMode, runningTime);
    for (TMainVertex& v : out) LimitToBox(boxMode, l, v);
  }
}

// Keeps position, diffuse colour and texture coordinates in TParticleVertex's field order, and
// drops the normal and specular colour.
void ParticleVerticesFrom(const MainVertexArray& main, ParticleVertexArray& out) {
  for (int n = 0; n < kObjectVertexCount; ++n) {
    const TMainVertex& m = main[n];
    out[n] = {m.X, m.Y, m.Z, m.Diffuse, m.U, m.V};
  }
}

void BuildGeometry(const RenderContext& ctx, uint8_t ShapeKind, uint8_t BoxMode, float P1, float P2, float P3,
                   std::string& Message) {
  const TGeometryArgs& last = ctx.Device.LastGeometryArgs;
  // A call is skipped only when neither it nor the previous build used a box. For example,
  // repeated identical arguments with BoxMode 2 rebuild on every call. A skipped call leaves
  // Message as it was passed in.
  if (last.Valid && last.ShapeKind == ShapeKind && last.P1 == P1 && last.P2 == P2 && last.P3 == P3 &&
      BoxMode == 0 && last.BoxMode == 0)
    return;
  // The arguments are recorded before building; fail clears Valid again.
  ctx.Device.LastGeometryArgs = {true, ShapeKind, P1, P2, P3, BoxMode};

  // Releasing both buffers first means any failure below leaves them empty rather than holding the
  // previous object.
  ctx.Device.MainVertexBuffer.Reset();
  ctx.Device.ParticleVertexBuffer.Reset();

  // The vertices are computed in full before any device call, so a failure costs no partial
  // computation.
  MainVertexArray mainVertices;
  ComputeObjectVertices(ShapeKind, BoxMode, P1, P2, P3, ctx.RunningTime, mainVertices);

  // A failed build is tried again on the next call, even with the same
  // arguments: otherwise a passing failure would leave the object missing
  // for as long as the scene stands still.
  auto fail = [&](const char* text) {
    Message = text;
    ctx.Device.LastGeometryArgs.Valid = false;
  };

  Message.clear();
  if (ctx.Device.D3DDevice->CreateVertexBuffer(kMainVertexBufferBytes, 0, kMainVertexFVF,
                                               gfx::D3DPOOL_DEFAULT,
                                               ctx.Device.MainVertexBuffer.Put()) != gfx::D3D_OK ||
      !ctx.Device.MainVertexBuffer) {
    ctx.Device.MainVertexBuffer.Reset();
    return fail("Not able to create vertex buffer (main)");
  }
  uint8_t* data = nullptr;
  if (ctx.Device.MainVertexBuffer->Lock(0, kMainVertexBufferBytes, &data, 0) != gfx::D3D_OK || !data)
    return fail("not able to lock vertex buffer (main)");
  // The byte count equals the whole array: 211 vertices × 40 bytes = 8440.
  std::memcpy(data, mainVertices.data(), kMainVertexBufferBytes);
  ctx.Device.MainVertexBuffer->Unlock();

  // The particle buffer is created only after the main buffer was filled; an earlier failure
  // leaves it empty from the reset above.
  if (ctx.Device.D3DDevice->CreateVertexBuffer(kParticleVertexBufferBytes, 0, kParticleVertexFVF,
                                               gfx::D3DPOOL_DEFAULT,
                                               ctx.Device.ParticleVertexBuffer.Put()) != gfx::D3D_OK ||
      !ctx.Device.ParticleVertexBuffer) {
    ctx.Device.ParticleVertexBuffer.Reset();
    return fail("Not able to create vertex buffer (particles)");
  }
  ParticleVertexArray particleVertices;
  ParticleVerticesFrom(mainVertices, particleVertices);
  // Cleared so that a lock that writes nothing cannot reuse the main buffer's pointer.
  data = nullptr;
  if (ctx.Device.ParticleVertexBuffer->Lock(0, kParticleVertexBufferBytes, &data, 0) != gfx::D3D_OK || !data)
    return fail("not able to lock vertex buffer (particles)");
  std::memcpy(data, particleVertices.data(), kParticleVertexBufferBytes);
  ctx.Device.ParticleVertexBuffer->Unlock();
}

}  // namespace rv3
