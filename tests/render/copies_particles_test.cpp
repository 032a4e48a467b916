// Orbit copies and point-sprite particle layers: world transforms, blend
// factors, the states set and put back, and the texture failure.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "render/camera.h"
#include "render/copies.h"
#include "render/particles.h"
#include "support/recording_engine.h"

namespace rv3 {
namespace {

using gfx::D3DRENDERSTATETYPE;
using testing::RecordingEngine;

// Compares the nine floats that start at ScaleX, in order, with the expected list. The lists below
// are therefore written as scale x, y, z, then move x, y, z, then turn x, y, z, the same order
// WorldMatrix takes them further down. A mismatch is reported by its position in the list.
void ExpectWorld(const WorldArgs& a, std::initializer_list<double> e) {
  const float* got = &a.ScaleX;
  int n = 0;
  for (double v : e) {
    // Each expected value is narrowed to float before the comparison, so the test matches float
    // results that were computed from double expressions.
    EXPECT_FLOAT_EQ(got[n], static_cast<float>(v)) << "argument " << n;
    ++n;
  }
}

// With t = 3000, k = 7 and w = 0.07, q = 0.002 * 3000 * 0.07 = 0.42. The amplitude a = sin(6) * 7
// / 600, which is about -0.00326. Each motion number from 0 to 4 has its own mix of these terms.
TEST(CopyWorld, EachMotionFollowsItsTable) {
  const uint32_t t = 3000, k = 7;
  const float w = 0.07f, a = static_cast<float>(std::sin(0.002 * t) * k / 600), e = 1.5f;
  const double q = 0.002 * t * w;
  ExpectWorld(*CopyWorld(0, k, t, e),
              {a, a, e, 0, 2 * std::cos(q / 10), 2 * std::sin(q / 10), 8 * std::cos(q / 10), q / 10, 0});
  ExpectWorld(*CopyWorld(1, k, t, e), {e, a, w, 2 * std::cos(q / 10), 1, 2 * std::sin(q / 10), 1, q / 2, 0});
  ExpectWorld(*CopyWorld(2, k, t, e),
              {e, w, e, 2 * std::cos(q), 2 * std::sin(q / 20), 1, 1, q / 10, std::cos(q / 10)});
  ExpectWorld(*CopyWorld(3, k, t, e),
              {w, w, w, 2 * std::sin(q), 2 * std::sin(q / 20), 1, 1, q / 10, std::cos(q / 10)});
  ExpectWorld(*CopyWorld(4, k, t, e), {e, a, e, 4 * std::sin(0.01 * t * w), 2 * std::cos(0.0012 * t * w / 20),
                                       1, 0, 0.0008 * t * w / 10, std::cos(0.0008 * t * w / 12)});
  // Motion numbers with no formula give no world at all, so the caller has nothing to set.
  EXPECT_FALSE(CopyWorld(5, k, t, e));
  EXPECT_FALSE(CopyWorld(7, k, t, e));
}

// An empty Src or Dest means that factor is left as it is. Each mode fills a different combination
// of the two, and the computed value is clamped at both ends.
TEST(CopyBlendFactors, ModesLimitAndPairTheFactors) {
  // mode 1 may reach 0: at t = 4712 the sine is -1, so 1 - 5 is limited to 0
  CopyBlend m1 = CopyBlendFactors(1, 1, 4712, 5, 1);
  EXPECT_FALSE(m1.Src);
  EXPECT_EQ(*m1.Dest, 0);
  CopyBlend m2 = CopyBlendFactors(2, 10, 570, 12, 3);  // sin(0.57 + 1) ~ 1: 12 + 6 limited to 13
  EXPECT_EQ(*m2.Src, 13);
  EXPECT_FALSE(m2.Dest);
  CopyBlend m3 = CopyBlendFactors(3, 1, 0, 13, 4);  // trunc(2 sin 0.1) = 0, 13 limited to 12
  EXPECT_EQ(*m3.Src, 1);
  EXPECT_EQ(*m3.Dest, 12);
  CopyBlend m4 = CopyBlendFactors(4, 2, 0, 9, 6);  // trunc(2 sin 2) = 1: v = 7
  EXPECT_EQ(*m4.Src, 6);
  EXPECT_EQ(*m4.Dest, 7);
  // Mode 0 and the unknown mode 9 both give neither factor, so DrawCopies sets no blend state for
  // them.
  CopyBlend none = CopyBlendFactors(0, 2, 0, 9, 6);
  EXPECT_FALSE(none.Src || none.Dest);
  CopyBlend other = CopyBlendFactors(9, 2, 0, 9, 6);
  EXPECT_FALSE(other.Src || other.Dest);
}

// RecordingEngine logs every device call with its name and numeric arguments. States keeps only
// the SetRenderState calls for one state, each as its full argument list [state, value].
class DrawTest : public ::testing::Test {
 protected:
  std::vector<std::vector<double>> States(D3DRENDERSTATETYPE state) {
    std::vector<std::vector<double>> out;
    for (const auto& c : engine.rec->CallsNamed("SetRenderState"))
      if (c.args[0] == double(state)) out.push_back(c.args);
    return out;
  }
  RecordingEngine engine;
};

// The draw arguments give three copies, motion 2, and blend mode 3 with restore values 5 and 6.
// Each copy sets its world, sets both blend factors, and draws. After the last copy, the two blend
// states are put back.
TEST_F(DrawTest, CopiesDrawFiftyTwoPrimitivesEachAndRestoreTheBlend) {
  // A known world is set first, and the log is then cleared so that only the calls made by
  // DrawCopies are counted.
  SetWorld(engine.ctx(), 1, 1, 1, 0, 0, 0, 0, 0, 0);
  engine.rec->ClearCalls();
  DrawCopies(engine.ctx(), {3, 100, 1.0f, 2, gfx::D3DPT_TRIANGLESTRIP, 5, 6, 3});
  EXPECT_EQ(engine.rec->Names(),
            (std::vector<std::string>{"SetTransform", "SetRenderState", "SetRenderState", "DrawPrimitive",
                                      "SetTransform", "SetRenderState", "SetRenderState", "DrawPrimitive",
                                      "SetTransform", "SetRenderState", "SetRenderState", "DrawPrimitive",
                                      "SetRenderState", "SetRenderState"}));
  // Every copy draws the whole strip from vertex 0 with 52 primitives.
  for (const auto& d : engine.rec->CallsNamed("DrawPrimitive"))
    EXPECT_EQ(d.args, (std::vector<double>{gfx::D3DPT_TRIANGLESTRIP, 0, 52}));
  // The last SRCBLEND and DESTBLEND writes are the restores, and they must carry the values passed
  // in, not the clamped factors.
  auto src = States(gfx::D3DRS_SRCBLEND);
  EXPECT_EQ(src.back()[1], 5);
  EXPECT_EQ(States(gfx::D3DRS_DESTBLEND).back()[1], 6);
  // The device keeps the world of the final copy, index 2 of 3. It is compared byte for byte, so
  // the matrix must be bit-identical to the one built from CopyWorld.
  WorldArgs last = *CopyWorld(2, 3, 100, 1.0f);
  const gfx::D3DMATRIX expected = WorldMatrix(last.ScaleX, last.ScaleY, last.ScaleZ, last.MoveX, last.MoveY,
                                              last.MoveZ, last.TurnX, last.TurnY, last.TurnZ);
  EXPECT_EQ(
      std::memcmp(&expected, &engine.RecDevice().State().transforms.at(gfx::D3DTS_WORLD), sizeof expected),
      0);
}

// Motion 7 has no formula, so no transform is set, and mode 0 sets no blend. The copy count of 4
// still gives four draws.
TEST_F(DrawTest, CopiesWithAnUnknownMotionKeepTheCurrentWorldAndModeZeroKeepsTheBlend) {
  DrawCopies(engine.ctx(), {4, 100, 1.0f, 7, gfx::D3DPT_LINESTRIP, 5, 6, 0});
  EXPECT_EQ(engine.rec->Count("SetTransform"), 0u);
  EXPECT_EQ(engine.rec->Count("SetRenderState"), 0u);
  EXPECT_EQ(engine.rec->Count("DrawPrimitive"), 4u);
}

// The stream and shader set here are the ones the draw is checked against. The recording device
// must accept the triangle-list draw with 52 primitives.
TEST_F(DrawTest, ListPrimitivesAreCutToWhatTheObjectHolds) {
  engine.Device.D3DDevice->SetStreamSource(0, engine.Device.MainVertexBuffer.Get(), 40);
  engine.Device.D3DDevice->SetVertexShader(0x1D2);
  // 52 triangles fit in 211 vertices
  DrawCopies(engine.ctx(), {1, 0, 1.0f, 3, gfx::D3DPT_TRIANGLELIST, 5, 6, 0});
  EXPECT_EQ(engine.rec->CallsNamed("DrawPrimitive")[0].args[2], 52);
  EXPECT_EQ(engine.rec->CallsNamed("DrawPrimitive")[0].result, gfx::D3D_OK);
}

// Spread 0 scales all three axes by the size. Spread 1 with zero inputs leaves x at 0 and y and z
// at the size. Spreads 2 and 3 bend y, and for spread 3 also z, by the sine or cosine of twice the
// matching input.
TEST(ParticleLayerScale, SpreadPatterns) {
  auto s0 = ParticleLayerScale(0, 2.5f, 1, 1, 1);
  EXPECT_EQ(s0.x, 2.5f);
  EXPECT_EQ(s0.z, 2.5f);
  auto flat = ParticleLayerScale(1, 2.0f, 0, 0, 0);  // collapses onto the y-z plane
  EXPECT_EQ(flat.x, 0);
  EXPECT_EQ(flat.y, 2);
  EXPECT_EQ(flat.z, 2);
  auto s2 = ParticleLayerScale(2, 2.0f, 0.3f, 0.4f, 0.5f);
  EXPECT_FLOAT_EQ(s2.y, static_cast<float>(2 * std::sin(2 * static_cast<double>(0.4f))));
  auto s3 = ParticleLayerScale(3, 2.0f, 0.3f, 0.4f, 0.5f);
  EXPECT_FLOAT_EQ(s3.y, static_cast<float>(2 * std::cos(2 * static_cast<double>(0.4f))));
  EXPECT_FLOAT_EQ(s3.z, static_cast<float>(2 * std::sin(2 * static_cast<double>(0.5f))));
}

// No layer is drawn, but the whole bracket of state changes still runs. Point-sprite states and
// blend are set, the particle buffer is bound, and afterwards the main buffer, its shader, blend 7
// and 8, and an empty texture are put back.
TEST_F(DrawTest, ParticlesWithoutLayersStillSetBindAndRestore) {
  DrawParticles(engine.ctx(), {5, 2, 2.0f, 1, 0, 0.5f, 0, 0, 0, 0, 1, 7, 8});
  using gfx::recording::Call;
  std::vector<std::string> lines;
  for (const Call& c : engine.rec->Calls()) lines.push_back(c.ToString());
  // Id turns an object pointer into the number the recorder logs for it, so bound buffers and
  // textures can be compared as doubles.
  const double tex1 = engine.Id(engine.Device.Textures[1].Get());
  const double mainVb = engine.Id(engine.Device.MainVertexBuffer.Get()),
               particleVb = engine.Id(engine.Device.ParticleVertexBuffer.Get());
  // Float render states are logged as their 32-bit pattern, so the expected sizes and scales are
  // converted the same way.
  auto bits = [](float v) { return static_cast<double>(std::bit_cast<uint32_t>(v)); };
  std::vector<std::pair<std::string, std::vector<double>>> expected = {
      {"SetTexture", {0, 0}},
      {"SetRenderState", {gfx::D3DRS_ZWRITEENABLE, 0}},
      {"SetRenderState", {gfx::D3DRS_POINTSPRITEENABLE, 1}},
      {"SetRenderState", {gfx::D3DRS_POINTSCALEENABLE, 1}},
      {"SetRenderState", {gfx::D3DRS_POINTSIZE_MIN, bits(0.0f)}},
      {"SetRenderState", {gfx::D3DRS_POINTSIZE, bits(1.8f)}},
      {"SetRenderState", {gfx::D3DRS_POINTSCALE_A, bits(static_cast<float>(0.6 * 2.0))}},
      {"SetRenderState", {gfx::D3DRS_POINTSCALE_B, bits(static_cast<float>(0.3 * 2.0))}},
      {"SetRenderState", {gfx::D3DRS_POINTSCALE_C, bits(static_cast<float>(0.1 * 2.0))}},
      {"SetRenderState", {gfx::D3DRS_SRCBLEND, 5}},
      {"SetRenderState", {gfx::D3DRS_DESTBLEND, 2}},
      {"SetStreamSource", {0, particleVb, 24}},
      {"SetVertexShader", {0x142}},
      {"SetTexture", {0, tex1}},
      {"SetRenderState", {gfx::D3DRS_POINTSPRITEENABLE, 0}},
      {"SetRenderState", {gfx::D3DRS_POINTSCALEENABLE, 0}},
      {"SetRenderState", {gfx::D3DRS_ZENABLE, 1}},
      {"SetRenderState", {gfx::D3DRS_ZWRITEENABLE, 1}},
      {"SetStreamSource", {0, mainVb, 40}},
      {"SetVertexShader", {0x1D2}},
      {"SetRenderState", {gfx::D3DRS_SRCBLEND, 7}},
      {"SetRenderState", {gfx::D3DRS_DESTBLEND, 8}},
      {"SetTexture", {0, 0}},
  };
  const auto& calls = engine.rec->Calls();
  // The sizes are checked first so the loop never indexes past either list. The full log is
  // printed on failure.
  ASSERT_EQ(calls.size(), expected.size()) << engine.rec->Text();
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].first) << i;
    EXPECT_EQ(calls[i].args, expected[i].second) << i << ": " << calls[i].ToString();
  }
}

// Three layers each draw a point list of 209 points from vertex 0.
TEST_F(DrawTest, ParticleLayersGrowOutwardsAsPointLists) {
  // spread 9 counts as 3
  DrawParticles(engine.ctx(), {5, 2, 1.0f, 200, 3, 0.5f, 9, 0.1f, 0.2f, 0.3f, 1, 7, 8});
  auto draws = engine.rec->CallsNamed("DrawPrimitive");
  ASSERT_EQ(draws.size(), 3u);
  for (const auto& d : draws) EXPECT_EQ(d.args, (std::vector<double>{gfx::D3DPT_POINTLIST, 0, 209}));
  // The second SetTexture call is the bind, because the first one clears stage 0.
  EXPECT_EQ(engine.rec->CallsNamed("SetTexture")[1].args[1],
            engine.Id(engine.Device.Textures[0].Get()));  // 200: texture 0
  // The world left on the device is a pure scale, spread 3 at size 3.5 with the given inputs, with
  // no move or turn.
  gfx::D3DXVECTOR3 s = ParticleLayerScale(3, 3.5f, 0.1f, 0.2f, 0.3f);
  const gfx::D3DMATRIX expected = WorldMatrix(s.x, s.y, s.z, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(
      std::memcmp(&expected, &engine.RecDevice().State().transforms.at(gfx::D3DTS_WORLD), sizeof expected),
      0);
}

// The second SetTexture call, the bind, is made to fail. DrawParticles must then throw
// FatalStopped and report exactly one stop message.
TEST_F(DrawTest, ParticleTextureThatCannotBeBoundStopsTheDemo) {
  engine.rec->FailCall("SetTexture", 2);
  EXPECT_THROW(DrawParticles(engine.ctx(), {5, 2, 1.0f, 0, 3, 0, 0, 0, 0, 0, 1, 7, 8}), FatalStopped);
  ASSERT_EQ(engine.Sink.stops.size(), 1u);
  EXPECT_EQ(engine.Sink.stops[0], "texture draw fuckup!");
}

}  // namespace
}  // namespace rv3
