// The object's vertices (positions, colours, texture steps, normals, the
// box) and how BuildGeometry fills, keeps and fails to fill its buffers.
#include "geometry/geometry_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/recording_engine.h"
#include "support/test_names.h"

namespace rv3 {
namespace {

using gfx::recording::VertexBufferContents;
using testing::CamelName;
using testing::RecordingEngine;

// Checks ComputeObjectVertices and BuildGeometry. ComputeObjectVertices fills a MainVertexArray
// from a shape kind, a box mode, three shape parameters and a running time in milliseconds.
// ParticleVerticesFrom copies the position, diffuse colour and texture fields into a
// ParticleVertexArray. BuildGeometry does both and uploads the results to the device's main and
// particle vertex buffers, destroying the old pair first and then creating, locking and unlocking
// each buffer in turn. It remembers its arguments in LastGeometryArgs, skips a repeated call
// without a box, and writes an error text or an empty string into its message. Build is the local
// shorthand that returns the computed array.
MainVertexArray Build(uint8_t kind, uint8_t box, float p1, float p2, float p3, uint32_t time = 0) {
  MainVertexArray v;
  ComputeObjectVertices(kind, box, p1, p2, p3, time, v);
  return v;
}

// ColorARGB shifts each component into its byte and combines them, so a component above 255 spills
// its high bits into the next byte up, and bits pushed past 32 are lost. For example, 320 is
// 0x140: as red it adds 0x01400000, and as alpha only 0x40000000 survives, giving 0x4140A0D2.
TEST(ColorARGB, ComponentsAboveByteSpillUpwards) {
  EXPECT_EQ(ColorARGB(255, 1, 2, 3), 0xFF010203u);
  EXPECT_EQ(ColorARGB(256, 256, 160, 210), 0x0100A0D2u);
  EXPECT_EQ(ColorARGB(320, 320, 160, 210), 0x4140A0D2u);
}

// Kind 0 with all parameters 1 at time 0. Vertex 0 sits at (0, 1, 0) because sin 0 and the z term
// are 0 and cos 0 is 1. Its normal is zero because the every-fourth-vertex normal equals the
// index, which is 0 here.
TEST(ObjectVertices, InitialisationBuildVertexZeroAndThirtySix) {
  MainVertexArray v = Build(0, 0, 1, 1, 1);
  EXPECT_EQ(v[0].X, 0.0f);
  EXPECT_EQ(v[0].Y, 1.0f);
  EXPECT_EQ(v[0].Z, 0.0f);
  EXPECT_EQ(v[0].NX, 0.0f);
  EXPECT_EQ(v[0].NY, 0.0f);
  EXPECT_EQ(v[0].NZ, 0.0f);
  EXPECT_EQ(v[0].Diffuse, 0xDCDCA0D2u);
  EXPECT_EQ(v[0].Specular, 0x78FFC090u);
  EXPECT_EQ(v[0].U, 1.0f);
  EXPECT_EQ(v[0].V, 0.0f);
  EXPECT_EQ(v[36].Diffuse, 0x0100A0D2u);  // 256 carries into alpha, alpha's 256 falls off
}

// Reference positions written straight from the curve table.
struct Expected {
  double x, y, z;
};
// Reference curve point of vertex i for each kind, computed in double. The default branch serves
// kind 6 only, since kinds above six are checked to build kind 0. For example, kind 0 with P1 = 1
// at i = 2 gives x = 4 sin(0.5), about 1.92, the value the box tests rely on.
Expected Curve(int kind, double i, double p1, double p2, double p3) {
  switch (kind) {
    case 0:
      return {std::sin(i / 4) * 4 * p1, std::cos(i / (2 * p2)), std::sin(i / 2) + i / (40 * p3)};
    case 1:
      return {std::sin(2 * p1 * i), std::cos(i / (2 * p2)), std::cos(3 * p3 * i)};
    case 2:
      return {std::cos(i / (4 * p1)), std::cos(i * p2), std::sin(i * p3)};
    case 3:
      return {std::cos(i * p1), std::cos(i * p2), std::sin(i * p3)};
    case 4:
      return {std::sin(i * p1), std::cos(i * p2) * std::sin(i * p2), std::sin(i) * i * p3};
    case 5:
      return {std::cos(i * p1) * 0.01 * i, std::sin(i * p1) * 0.02 * i, 0.01 * i * p3};
    default:
      return {std::cos(i * p1) * 0.01 * i + std::sin(i * p1) * 0.02 * i,
              std::sin(i * p2) * 0.02 * i + std::cos(i * p2) * 0.03 * i,
              std::sin(i * p3) * 0.02 * i - std::cos(i * p3) * 0.02 * i + 0.02 * i};
  }
}

// Expected diffuse and specular colours at vertices 0 and 210 for one kind, plus the texture pairs
// of that kind.
struct KindCase {
  int kind;
  uint32_t diffuse0, specular0, diffuse210, specular210;
  // The three (U, V) pairs that the texture coordinates cycle through, indexed by i % 3.
  float uv[3][2];
};

// Lets gtest print a failing parameter as its kind number instead of raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

class EveryKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(EveryKind, PositionsColoursTexturesAndNormals) {
  const KindCase& c = GetParam();
  // Unequal, non-integer parameters, so a swap of P1, P2 or P3 in a formula changes the result.
  // None is zero, so the zero-replacement rule stays out of play.
  const float p1 = 0.7f, p2 = 1.3f, p3 = 0.4f;
  MainVertexArray v = Build(static_cast<uint8_t>(c.kind), 0, p1, p2, p3);
  for (int i = 0; i < kObjectVertexCount; ++i) {
    Expected e = Curve(c.kind, i, p1, p2, p3);
    // Kind 6 reshapes every eighth vertex (0, 8, 16, ...): x is scaled by 10 sin(0.01 i), y by 10
    // cos(0.01 i) and z by 0.01. The curve point is rounded to float before the scaling.
    if (c.kind == 6 && i % 8 == 0) {
      e = {std::sin(0.01 * i) * 10 * static_cast<float>(e.x),
           std::cos(0.01 * i) * 10 * static_cast<float>(e.y), 0.01 * static_cast<float>(e.z)};
    }
    // Tags each failure with its vertex index, since the loop checks every vertex.
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].X, static_cast<float>(e.x));
    EXPECT_FLOAT_EQ(v[i].Y, static_cast<float>(e.y));
    EXPECT_FLOAT_EQ(v[i].Z, static_cast<float>(e.z));
    // Every fourth vertex carries the normal (i, i, -i), so vertex 8 has (8, 8, -8); all other
    // vertices have a zero normal.
    const float n = i % 4 == 0 ? static_cast<float>(i) : 0.0f;
    EXPECT_EQ(v[i].NX, n);
    EXPECT_EQ(v[i].NY, n);
    EXPECT_EQ(v[i].NZ, -n);
    // Texture coordinates repeat with period three, so vertex 4 takes the pair of vertex 1.
    EXPECT_EQ(v[i].U, c.uv[i % 3][0]);
    EXPECT_EQ(v[i].V, c.uv[i % 3][1]);
  }
  // Colours are checked only at vertices 0 and 210, which is enough to show that they change along
  // the shape.
  EXPECT_EQ(v[0].Diffuse, c.diffuse0);
  EXPECT_EQ(v[0].Specular, c.specular0);
  EXPECT_EQ(v[210].Diffuse, c.diffuse210);
  EXPECT_EQ(v[210].Specular, c.specular210);
}

// Kinds 0 and 1 share colours and texture pairs, and so do kinds 4 and 5. For kind 0, vertex 210
// uses ColorARGB(430, 430, 160, 210). 430 is 0x1AE, so alpha keeps 0xAE and red carries 0x01 into
// it, giving 0xAFAEA0D2.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindCase{0,
                                                    ColorARGB(220, 220, 160, 210),
                                                    ColorARGB(120, 255, 192, 144),
                                                    ColorARGB(430, 430, 160, 210),
                                                    ColorARGB(120, 255, 192, 144),
                                                    {{1, 0}, {0, 1}, {1, 1}}},
                                           KindCase{1,
                                                    ColorARGB(220, 220, 160, 210),
                                                    ColorARGB(120, 255, 192, 144),
                                                    ColorARGB(430, 430, 160, 210),
                                                    ColorARGB(120, 255, 192, 144),
                                                    {{1, 0}, {0, 1}, {1, 1}}},
                                           KindCase{2,
                                                    ColorARGB(220, 200, 140, 30),
                                                    ColorARGB(120, 255, 238, 160),
                                                    ColorARGB(220, 200, 140, 30),
                                                    ColorARGB(120, 45, 238, 160),
                                                    {{1, 0}, {0, 1}, {1, 1}}},
                                           KindCase{3,
                                                    ColorARGB(120, 220, 140, 230),
                                                    ColorARGB(120, 160, 238, 255),
                                                    ColorARGB(120, 430, 350, 230),
                                                    ColorARGB(120, 160, 238, 255),
                                                    {{0, 1}, {1, 0}, {1, 1}}},
                                           KindCase{4,
                                                    ColorARGB(220, 200, 0, 240),
                                                    ColorARGB(120, 100, 100, 0),
                                                    ColorARGB(220, 200, 210, 240),
                                                    ColorARGB(120, 100, 100, 210),
                                                    {{1, 1}, {0, 1}, {1, 0}}},
                                           KindCase{5,
                                                    ColorARGB(220, 200, 0, 240),
                                                    ColorARGB(120, 100, 100, 0),
                                                    ColorARGB(220, 200, 210, 240),
                                                    ColorARGB(120, 100, 100, 210),
                                                    {{1, 1}, {0, 1}, {1, 0}}},
                                           KindCase{6,
                                                    ColorARGB(220, 200, 0, 0),
                                                    ColorARGB(200, 150, 100, 250),
                                                    ColorARGB(220, 200, 210, 210),
                                                    ColorARGB(200, 150, 100, 40),
                                                    {{1, 1}, {0, 1}, {1, 0}}}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           // Names the generated tests Kind0 to Kind6.
                           return "Kind" + std::to_string(info.param.kind);
                         });

// Any kind from 7 up to the byte's top value 255 yields the kind-0 vertices byte for byte,
// including colours and texture coordinates.
TEST(ObjectVertices, KindsAboveSixBuildKindZero) {
  MainVertexArray seven = Build(7, 0, 0.5f, 2, 3), zero = Build(0, 0, 0.5f, 2, 3);
  MainVertexArray top = Build(255, 0, 0.5f, 2, 3);
  EXPECT_EQ(std::memcmp(seven.data(), zero.data(), sizeof zero), 0);
  EXPECT_EQ(std::memcmp(top.data(), zero.data(), sizeof zero), 0);
}

TEST(ObjectVertices, ZeroParametersAreReplacedOnlyWhereTheyDivideOrFlatten) {
  MainVertexArray k0 = Build(0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(k0[5].Y, static_cast<float>(std::cos(5 / (2 * static_cast<double>(0.001f)))));
  EXPECT_EQ(k0[5].X, 0.0f);  // P1 of kind 0 stays 0
  MainVertexArray k3 = Build(3, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(k3[100].X, static_cast<float>(std::cos(100 * static_cast<double>(0.001f))));
  EXPECT_EQ(k3[100].Y, 1.0f);  // P2 of kind 3 stays 0: cos(0)
  MainVertexArray k1 = Build(1, 0, 0, 0, 0);
  EXPECT_EQ(k1[7].X, 0.0f);  // sin(2*0*i)
  EXPECT_FLOAT_EQ(k1[7].Y, static_cast<float>(std::cos(7 / (2 * static_cast<double>(0.001f)))));
}

// With all parameters 1, vertex 8 is reshaped by the factors 10 sin 0.08, 10 cos 0.08 and 0.01.
// Vertex 9 keeps its plain curve value.
TEST(ObjectVertices, KindSixEveryEighthVertexIsReshaped) {
  MainVertexArray v = Build(6, 0, 1, 1, 1);
  Expected e = Curve(6, 8, 1, 1, 1);
  EXPECT_FLOAT_EQ(v[8].X, static_cast<float>(std::sin(0.08) * 10 * static_cast<float>(e.x)));
  EXPECT_FLOAT_EQ(v[8].Y, static_cast<float>(std::cos(0.08) * 10 * static_cast<float>(e.y)));
  EXPECT_FLOAT_EQ(v[8].Z, static_cast<float>(0.01 * static_cast<float>(e.z)));
  EXPECT_FLOAT_EQ(v[9].X, static_cast<float>(Curve(6, 9, 1, 1, 1).x));
}

// Box limiting of the initialisation shape (kind 0, parameters 1) at a time
// where the half-size is known.
struct BoxCase {
  // Box mode 1 to 4, each with its own half-size L and clamping steps.
  uint8_t mode;
  // Running time in milliseconds, from which L is derived.
  uint32_t time;
  // Index of the single vertex that is checked.
  int vertex;
  float x, y, z;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode) << ", time " << c.time << ": vertex " << c.vertex << " at (" << c.x << ", "
      << c.y << ", " << c.z << ")";
}

class BoxModes : public ::testing::TestWithParam<BoxCase> {};

// Builds kind 0 with all parameters 1 under the given mode and time. It compares one vertex with
// the position that results after the box steps.
TEST_P(BoxModes, StepsRunInOrder) {
  const BoxCase& c = GetParam();
  MainVertexArray v = Build(0, c.mode, 1, 1, 1, c.time);
  EXPECT_FLOAT_EQ(v[c.vertex].X, c.x);
  EXPECT_FLOAT_EQ(v[c.vertex].Y, c.y);
  EXPECT_FLOAT_EQ(v[c.vertex].Z, c.z);
}

// At time 0: mode 1 L = 0.5, mode 2 L = 0.5, mode 3 L = 0, mode 4 L = 2.
// Vertex 0 is (0, 1, 0); vertex 2 has x = 4 sin(0.5) = 1.92; vertex 9 has
// z = sin(4.5) + 9/40 = -0.75.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxModes,
                         ::testing::Values(BoxCase{1, 0, 0, 0, 0.5f, 0},         // y > -L goes to L
                                           BoxCase{1, 0, 2, -0.5f, 0.5f, 0.5f},  // x above L goes to -L
                                           BoxCase{2, 0, 0, 0.5f, 0.5f, 0},      // x > -L goes to L
                                           BoxCase{2, 0, 9, 0.5f, -0.5f, 0.5f},  // z below -L goes to +L
                                           BoxCase{3, 0, 0, 0, 0, 0}, BoxCase{3, 0, 9, 0, 0, 0},
                                           BoxCase{4, 0, 0, -2, 1, 0},  // x below L goes to -L, y kept
                                           BoxCase{4, 0, 2, -2, static_cast<float>(std::cos(1.0)),
                                                   static_cast<float>(std::sin(1.0) + 0.05)}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                           // Gives names such as Mode1_Time0_Vertex2. The uint8_t mode goes to
                           // std::to_string's int overload, so it prints as a number.
                           const BoxCase& c = info.param;
                           return "Mode" + std::to_string(c.mode) + "_Time" + std::to_string(c.time) +
                                  "_Vertex" + std::to_string(c.vertex);
                         });

// At time 0, mode 3 has half-size 0, so every kind-2 vertex lands on the origin whatever its curve
// point.
TEST(ObjectVertices, BoxModeThreeAtTimeZeroCollapsesToTheOrigin) {
  for (const TMainVertex& v : Build(2, 3, 1, 1, 1, 0)) {
    EXPECT_EQ(v.X, 0.0f);
    EXPECT_EQ(v.Y, 0.0f);
    EXPECT_EQ(v.Z, 0.0f);
  }
}

TEST(ObjectVertices, BoxHalfSizeFollowsTheRunningTime) {
  // mode 1 at 1571 ms: L = 3 sin(1.571) + 0.5 = 3.5; vertex 2 (x 1.92) is inside.
  MainVertexArray v = Build(0, 1, 1, 1, 1, 1571);
  // L is 3 sin(T) + 0.5, with T the running time in seconds. Mode 1 moves y to L whenever y lies
  // above -L, so vertex 2 (y = cos 1, about 0.54) ends at L while its x is kept.
  const float l = static_cast<float>(3 * std::sin(1.571) + 0.5);
  EXPECT_FLOAT_EQ(v[2].X, static_cast<float>(4 * std::sin(0.5)));
  EXPECT_FLOAT_EQ(v[2].Y, l);
  // mode 1 with a negative L (sin(T) < -1/6): the steps apply unchanged, so
  // vertex 0 (0, 1, 0) ends at (-L, 1, -L).
  MainVertexArray neg = Build(0, 1, 1, 1, 1, 4712);
  // 4712 ms gives L = 3 sin(4.712) + 0.5, about -2.5. The ASSERT stops the test if rounding makes
  // L non-negative, because the exact checks below depend on its sign.
  const float ln = static_cast<float>(3 * std::sin(4.712) + 0.5);
  ASSERT_LT(ln, 0);
  EXPECT_EQ(neg[0].X, -ln);
  EXPECT_EQ(neg[0].Y, 1.0f);
  EXPECT_EQ(neg[0].Z, -ln);
}

// Box mode 5 at 1000 ms leaves kind 4 byte for byte as it is built without a box.
TEST(ObjectVertices, BoxModesAboveFourLeavePositions) {
  MainVertexArray plain = Build(4, 0, 1, 2, 3), five = Build(4, 5, 1, 2, 3, 1000);
  EXPECT_EQ(std::memcmp(plain.data(), five.data(), sizeof plain), 0);
}

// The six fields compared are the ones the particle vertex carries; normals and specular colour
// are not among them.
TEST(ObjectVertices, ParticleVerticesCarryTheMainVertexFields) {
  MainVertexArray v = Build(3, 0, 1, 2, 3);
  ParticleVertexArray p;
  ParticleVerticesFrom(v, p);
  for (int i = 0; i < kObjectVertexCount; ++i) {
    EXPECT_EQ(p[i].X, v[i].X);
    EXPECT_EQ(p[i].Y, v[i].Y);
    EXPECT_EQ(p[i].Z, v[i].Z);
    EXPECT_EQ(p[i].Diffuse, v[i].Diffuse);
    EXPECT_EQ(p[i].U, v[i].U);
    EXPECT_EQ(p[i].V, v[i].V);
  }
}

// ---- BuildGeometry on the recording device ----

class BuildGeometryTest : public ::testing::Test {
 protected:
  // Supplies the device buffers, the clock and the call recorder that BuildGeometry reaches
  // through engine.ctx().
  RecordingEngine engine;
  // Starts as a marker, so a test can tell whether BuildGeometry wrote the message. Success writes
  // "", a failure writes the step's text, and a skipped repeat writes nothing.
  std::string message = "untouched";
};

// With the clock at 2500 ms, the buffers must hold exactly what Build computes for the same
// arguments at that time, so the box half-size comes from the engine's running time. The sizes are
// 8440 = 211 × 40 and 5064 = 211 × 24 bytes.
TEST_F(BuildGeometryTest, FillsBothBuffersWithTheComputedVertices) {
  engine.Clock.runningTime = 2500;
  BuildGeometry(engine.ctx(), 4, 2, 0.3f, 0.6f, 0.9f, message);
  EXPECT_EQ(message, "");
  MainVertexArray v = Build(4, 2, 0.3f, 0.6f, 0.9f, 2500);
  ParticleVertexArray p;
  ParticleVerticesFrom(v, p);
  std::vector<uint8_t> main = VertexBufferContents(engine.Device.MainVertexBuffer.Get());
  std::vector<uint8_t> particles = VertexBufferContents(engine.Device.ParticleVertexBuffer.Get());
  ASSERT_EQ(main.size(), 8440u);
  ASSERT_EQ(particles.size(), 5064u);
  EXPECT_EQ(std::memcmp(main.data(), v.data(), 8440), 0);
  EXPECT_EQ(std::memcmp(particles.data(), p.data(), 5064), 0);
  // These stored arguments are what the next call compares against to decide whether to skip.
  EXPECT_EQ(engine.Device.LastGeometryArgs.ShapeKind, 4);
  EXPECT_EQ(engine.Device.LastGeometryArgs.BoxMode, 2);
}

// The old main and particle buffers are destroyed in that order. Then the new main buffer is
// created, locked and unlocked, and then the particle buffer. Each create records its byte length,
// 0, a format code, 0 and the id of the buffer it produced.
TEST_F(BuildGeometryTest, CallSequenceReleasesThenCreatesLocksAndUnlocks) {
  uint64_t oldMain = engine.Id(engine.Device.MainVertexBuffer.Get()),
           oldParticles = engine.Id(engine.Device.ParticleVertexBuffer.Get());
  BuildGeometry(engine.ctx(), 1, 0, 1, 1, 1, message);
  std::vector<std::string> names = engine.rec->Names();
  EXPECT_EQ(names, (std::vector<std::string>{"Destroy", "Destroy", "CreateVertexBuffer", "VertexBuffer.Lock",
                                             "VertexBuffer.Unlock", "CreateVertexBuffer", "VertexBuffer.Lock",
                                             "VertexBuffer.Unlock"}));
  const auto& calls = engine.rec->Calls();
  EXPECT_EQ(calls[0].object, oldMain);
  EXPECT_EQ(calls[1].object, oldParticles);
  EXPECT_EQ(calls[2].args,
            (std::vector<double>{8440, 0, 0x1D2, 0,
                                 static_cast<double>(engine.Id(engine.Device.MainVertexBuffer.Get()))}));
  // Each lock records 0, the full buffer length and 0.
  EXPECT_EQ(calls[3].args, (std::vector<double>{0, 8440, 0}));
  EXPECT_EQ(calls[5].args,
            (std::vector<double>{5064, 0, 0x142, 0,
                                 static_cast<double>(engine.Id(engine.Device.ParticleVertexBuffer.Get()))}));
  EXPECT_EQ(calls[6].args, (std::vector<double>{0, 5064, 0}));
}

// A repeat with the same kind, box 0 and parameters makes no device call and leaves the message
// alone. Changing only P3 from 3 to 3.5 rebuilds both buffers, which gives the two creations
// counted after the clear.
TEST_F(BuildGeometryTest, SameArgumentsWithoutBoxReturnAtOnce) {
  BuildGeometry(engine.ctx(), 2, 0, 1, 2, 3, message);
  engine.rec->ClearCalls();
  message = "untouched";
  BuildGeometry(engine.ctx(), 2, 0, 1, 2, 3, message);
  EXPECT_TRUE(engine.rec->Calls().empty());
  EXPECT_EQ(message, "untouched");
  BuildGeometry(engine.ctx(), 2, 0, 1, 2, 3.5f, message);  // any changed parameter rebuilds
  EXPECT_EQ(engine.rec->Count("CreateVertexBuffer"), 2u);
}

// Box mode 5 rebuilds on every call even with equal arguments: two calls give four buffer
// creations. A box-0 call right after a box build rebuilds too, although kind and parameters
// match. The final contents then equal the plain kind-2 shape.
TEST_F(BuildGeometryTest, BoxModesAlwaysRebuildAndTheNextPlainCallRemovesTheBox) {
  BuildGeometry(engine.ctx(), 2, 5, 1, 2, 3, message);
  BuildGeometry(engine.ctx(), 2, 5, 1, 2, 3, message);
  EXPECT_EQ(engine.rec->Count("CreateVertexBuffer"), 4u);
  engine.Clock.runningTime = 0;
  BuildGeometry(engine.ctx(), 2, 3, 1, 2, 3, message);
  BuildGeometry(engine.ctx(), 2, 0, 1, 2, 3, message);  // after a box build: rebuilds without it
  EXPECT_EQ(engine.rec->Count("CreateVertexBuffer"), 8u);
  MainVertexArray v = Build(2, 0, 1, 2, 3);
  EXPECT_EQ(std::memcmp(VertexBufferContents(engine.Device.MainVertexBuffer.Get()).data(), v.data(), 8440),
            0);
}

// Kind 7 is built as kind 0 but stored as 7. The call rebuilds because the remembered kind
// differs.
TEST_F(BuildGeometryTest, KindSevenIsRememberedAsSeven) {
  BuildGeometry(engine.ctx(), 7, 0, 1, 1, 1, message);
  EXPECT_EQ(engine.Device.LastGeometryArgs.ShapeKind, 7);
  EXPECT_EQ(engine.rec->Count("CreateVertexBuffer"), 2u);  // the initial build had kind 0
}

struct FailureCase {
  // Name of the recorded call that is made to fail.
  const char* call;
  // Which occurrence fails, counting from 1. Creation number 2 is the particle buffer.
  int nth;
  const char* message;
  // Which buffers exist after the failed build.
  bool mainExists, particlesExist;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.call << " number " << c.nth << " fails"; }

class BuildGeometryFailure : public BuildGeometryTest, public ::testing::WithParamInterface<FailureCase> {};

// A failure stops the build at that step and reports its text, and the arguments are stored
// anyway. The identical call after the failures are cleared is not skipped: it rebuilds, writes an
// empty message and leaves both buffers in place.
TEST_P(BuildGeometryFailure, ReportsTheFailedStepAndTriesAgainNextTime) {
  const FailureCase& c = GetParam();
  engine.rec->FailCall(c.call, c.nth);
  BuildGeometry(engine.ctx(), 3, 0, 1, 1, 1, message);
  EXPECT_EQ(message, c.message);
  EXPECT_EQ(static_cast<bool>(engine.Device.MainVertexBuffer), c.mainExists);
  EXPECT_EQ(static_cast<bool>(engine.Device.ParticleVertexBuffer), c.particlesExist);
  EXPECT_EQ(engine.Device.LastGeometryArgs.ShapeKind, 3);
  engine.rec->ClearFailures();
  BuildGeometry(engine.ctx(), 3, 0, 1, 1, 1, message);
  EXPECT_EQ(message, "");
  EXPECT_TRUE(engine.Device.MainVertexBuffer && engine.Device.ParticleVertexBuffer);
}

// The old buffers are destroyed before any creation, so a failed main creation leaves neither
// buffer. A failed main lock keeps the main buffer but never reaches the particle buffer. A failed
// particle lock leaves both buffers.
INSTANTIATE_TEST_SUITE_P(
    Steps, BuildGeometryFailure,
    ::testing::Values(
        FailureCase{"CreateVertexBuffer", 1, "Not able to create vertex buffer (main)", false, false},
        FailureCase{"VertexBuffer.Lock", 1, "not able to lock vertex buffer (main)", true, false},
        FailureCase{"CreateVertexBuffer", 2, "Not able to create vertex buffer (particles)", true, false},
        FailureCase{"VertexBuffer.Lock", 2, "not able to lock vertex buffer (particles)", true, true}),
    [](const auto& info) { return CamelName(info.param.call) + "_Call" + std::to_string(info.param.nth); });

}  // namespace
}  // namespace rv3
