// Conformance of the fixed-function emulation: for each state family a
// table of small drawings whose pixels are checked against the formulas of
// Direct3D 8's fixed-function pipeline, within one step of the back-buffer format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "support/gl_device_fixture.h"

namespace rv3::gfx::gltest {
namespace {

using ::testing::Values;

// Colour triple in 0..1 used for expected results; alpha is passed separately wherever a formula
// needs it.
struct V3 {
  float r, g, b;
};
// Saturates each channel to 0..1, as the pipeline does after adds and subtracts; products of
// inputs already in range need no clamp.
V3 Clamp(V3 v) { return {std::clamp(v.r, 0.f, 1.f), std::clamp(v.g, 0.f, 1.f), std::clamp(v.b, 0.f, 1.f)}; }
// Maps an 8-bit channel to 0..1, e.g. 153 gives 0.6 and 128 gives about 0.502.
float Byte(int b) { return static_cast<float>(b) / 255.0f; }

// --- alpha blending: all 13 factors and 5 operations ---

using GlBlend = GlFormatTest;

// Expected blend factor for a D3DBLEND value from source colour, source alpha and destination
// colour. Destination alpha is not an argument because the tested back buffers have no alpha.
// Unknown values give zero.
V3 Factor(DWORD f, V3 cs, float as, V3 cd) {
  switch (f) {
    case D3DBLEND_ZERO:
      return {0, 0, 0};
    case D3DBLEND_ONE:
      return {1, 1, 1};
    case D3DBLEND_SRCCOLOR:
      return cs;
    case D3DBLEND_INVSRCCOLOR:
      return {1 - cs.r, 1 - cs.g, 1 - cs.b};
    case D3DBLEND_SRCALPHA:
    case D3DBLEND_BOTHSRCALPHA:
      return {as, as, as};
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BOTHINVSRCALPHA:
      return {1 - as, 1 - as, 1 - as};
    case D3DBLEND_DESTALPHA:
      return {1, 1, 1};  // formats without alpha read as opaque
    case D3DBLEND_INVDESTALPHA:
      // With destination alpha read as 1, its inverse is 0.
      return {0, 0, 0};
    case D3DBLEND_DESTCOLOR:
      return cd;
    case D3DBLEND_INVDESTCOLOR:
      return {1 - cd.r, 1 - cd.g, 1 - cd.b};
    case D3DBLEND_SRCALPHASAT: {
      // SRCALPHASAT is min(As, 1 - Ad); with Ad read as 1 the second term is 0, so the factor is 0
      // whatever the source alpha.
      float f = std::min(as, 1.0f - 1.0f);
      return {f, f, f};
    }
  }
  return {0, 0, 0};
}

// Expected blended colour: both factors from Factor, weighted source and destination, then the
// operation. Example: ADD with SRCALPHA/INVSRCALPHA, as 0.6, source red 0.902 and destination red
// 0.2 gives 0.6 * 0.902 + 0.4 * 0.2 = 0.62.
V3 Blend(DWORD op, DWORD src, DWORD dst, V3 cs, float as, V3 cd) {
  V3 fs = Factor(src, cs, as, cd), fd = Factor(dst, cs, as, cd);
  // BOTHSRCALPHA and BOTHINVSRCALPHA as source factor also replace the destination factor,
  // whatever DESTBLEND says: the destination gets 1 - As or As respectively.
  if (src == D3DBLEND_BOTHSRCALPHA) fd = {1 - as, 1 - as, 1 - as};
  if (src == D3DBLEND_BOTHINVSRCALPHA) fd = {as, as, as};
  V3 s{cs.r * fs.r, cs.g * fs.g, cs.b * fs.b}, d{cd.r * fd.r, cd.g * fd.g, cd.b * fd.b};
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      return Clamp({s.r - d.r, s.g - d.g, s.b - d.b});
    case D3DBLENDOP_REVSUBTRACT:
      return Clamp({d.r - s.r, d.g - s.g, d.b - s.b});
    // MIN and MAX compare the unweighted colours; the factors computed above take no part.
    case D3DBLENDOP_MIN:
      return {std::min(cs.r, cd.r), std::min(cs.g, cd.g), std::min(cs.b, cd.b)};
    case D3DBLENDOP_MAX:
      return {std::max(cs.r, cd.r), std::max(cs.g, cd.g), std::max(cs.b, cd.b)};
    // ADD, and any unlisted operation, sums the weighted terms and saturates.
    default:
      return Clamp({s.r + d.r, s.g + d.g, s.b + d.b});
  }
}

// Sweeps every source/destination factor pair under ADD, then five chosen pairs under each other
// operation, and compares the centre pixel with Blend.
TEST_P(GlBlend, EveryFactorPairAndOperationFollowsTheBlendFormula) {
  // Source alpha 153 (0.6) and channels 230, 77, 128; cs and as below must stay in step with these
  // bytes.
  const D3DCOLOR src = Argb(153, 230, 77, 128);
  const V3 cs{Byte(230), Byte(77), Byte(128)};
  const float as = Byte(153);
  dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  struct Case {
    DWORD op, src, dst;
  };
  std::vector<Case> cases;
  // D3DBLEND values run from ZERO (1) to BOTHINVSRCALPHA (13), giving 169 ADD cases.
  for (DWORD s = 1; s <= 13; ++s)
    for (DWORD d = 1; d <= 13; ++d) cases.push_back({D3DBLENDOP_ADD, s, d});
  // Operations 2 to 5 are SUBTRACT, REVSUBTRACT, MIN and MAX; each gets the pairs
  // SRCALPHA/INVSRCALPHA, ONE/ONE, SRCCOLOR/DESTCOLOR, SRCALPHASAT/ONE and BOTHSRCALPHA/ZERO, 20
  // more cases.
  for (DWORD op = 2; op <= 5; ++op)
    for (auto [s, d] : {std::pair<DWORD, DWORD>{5, 6}, {2, 2}, {3, 9}, {11, 2}, {12, 1}})
      cases.push_back({op, s, d});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "op " << c.op << " src " << c.src << " dest " << c.dst);
    // Blending is off while clearing and reading back, so the reference destination is the plain
    // clear colour.
    dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    gl_.ClearTo(Argb(255, 51, 153, 204));
    // The destination is read back rather than computed from the clear bytes, so the 16-bit
    // format's rounding of the clear colour is part of the expectation.
    Rgb before = gl_.Pixel(8, 8);
    V3 cd{before.r / 255.0f, before.g / 255.0f, before.b / 255.0f};
    dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev()->SetRenderState(D3DRS_BLENDOP, c.op);
    dev()->SetRenderState(D3DRS_SRCBLEND, c.src);
    dev()->SetRenderState(D3DRS_DESTBLEND, c.dst);
    ASSERT_EQ(gl_.FillQuad(src), D3D_OK);
    V3 e = Blend(c.op, c.src, c.dst, cs, as, cd);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), e.r, e.g, e.b));
  }
}

// With blending off the blend factors must be ignored and a zero-alpha source must still be
// written; then COLORWRITEENABLE must limit writes to one channel.
TEST_P(GlBlend, BlendingOffWritesTheSourceAndColorWriteMasksChannels) {
  gl_.ClearTo(Argb(255, 51, 153, 204));
  dev()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);  // ignored while blending is off
  // Alpha 0 with SRCBLEND ZERO would give black if blending applied; red shows it did not.
  gl_.FillQuad(Argb(0, 255, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 3), 1, 0, 0));
  dev()->SetRenderState(D3DRS_COLORWRITEENABLE, 0x2);  // green only
  // Cyan over red with only green writable: red stays 1, green becomes 1, blue stays 0.
  gl_.FillQuad(Argb(255, 0, 255, 255));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 3), 1, 1, 0));
}

// Each suite in this file runs once per back-buffer format, 32-bit X8R8G8B8 and 16-bit R5G6B5,
// with FormatParamName naming the instances.
INSTANTIATE_TEST_SUITE_P(Formats, GlBlend, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- alpha test: the 8 compare functions against ALPHAREF ---

using GlAlphaTest = GlFormatTest;

// Draws a white quad on black for each compare function at alpha 99, 100 and 101 against ALPHAREF
// 100, so every function is checked just below, at and just above the reference.
TEST_P(GlAlphaTest, EachFunctionComparesAlphaWithTheReference) {
  dev()->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  dev()->SetRenderState(D3DRS_ALPHAREF, 100);
  // D3DCMP values run from NEVER (1) to ALWAYS (8); the switch mirrors each, with ALWAYS in the
  // default branch.
  for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func)
    for (int alpha : {99, 100, 101}) {
      SCOPED_TRACE(::testing::Message() << "func " << func << " alpha " << alpha);
      bool pass = false;
      switch (func) {
        case D3DCMP_NEVER:
          pass = false;
          break;
        case D3DCMP_LESS:
          pass = alpha < 100;
          break;
        case D3DCMP_EQUAL:
          pass = alpha == 100;
          break;
        case D3DCMP_LESSEQUAL:
          pass = alpha <= 100;
          break;
        case D3DCMP_GREATER:
          pass = alpha > 100;
          break;
        case D3DCMP_NOTEQUAL:
          pass = alpha != 100;
          break;
        case D3DCMP_GREATEREQUAL:
          pass = alpha >= 100;
          break;
        default:
          pass = true;
          break;
      }
      dev()->SetRenderState(D3DRS_ALPHAFUNC, func);
      gl_.ClearTo(0);
      gl_.FillQuad(Argb(alpha, 255, 255, 255));
      // A passing fragment leaves the white quad, a rejected one the black clear.
      float c = pass ? 1.0f : 0.0f;
      EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), c, c, c));
    }
  // With the test off the function does not matter.
  dev()->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // NEVER would reject everything if it still applied, and alpha 0 would fail most functions;
  // white shows neither matters.
  dev()->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NEVER);
  gl_.ClearTo(0);
  gl_.FillQuad(Argb(0, 255, 255, 255));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Formats, GlAlphaTest, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- fog: table and vertex fog in every mode, range fog, start/end/density/colour ---

using GlFog = GlFormatTest;

// Expected fog factor (1 means no fog) for fog distance d, with start, end and density matching
// the render states the test sets. Examples: LINEAR at 3 gives (10 - 3) / 8 = 0.875; EXP at 3
// gives exp(-0.45) = 0.64. Unknown modes give 1.
float FogFormula(DWORD mode, float d) {
  const float start = 2, end = 10, density = 0.15f;
  switch (mode) {
    case D3DFOG_EXP:
      return std::exp(-d * density);
    case D3DFOG_EXP2:
      return std::exp(-(d * density) * (d * density));
    case D3DFOG_LINEAR:
      return std::clamp((end - d) / (end - start), 0.0f, 1.0f);
  }
  return 1;
}

// Runs table and vertex fog in each of EXP, EXP2 and LINEAR at depths 3 and 6, plus range-fog
// cases, drawing a white quad fogged towards blue.
TEST_P(GlFog, TableAndVertexFogFollowTheFogFormulas) {
  gl_.SetPerspective(1, 100);
  dev()->SetRenderState(D3DRS_FOGENABLE, 1);
  // Fog is pure blue and the quad pure white, so red and green equal the fog factor and blue stays
  // 1, matching the check below.
  dev()->SetRenderState(D3DRS_FOGCOLOR, Argb(255, 0, 0, 255));
  dev()->SetRenderState(D3DRS_FOGSTART, F(2));
  dev()->SetRenderState(D3DRS_FOGEND, F(10));
  dev()->SetRenderState(D3DRS_FOGDENSITY, F(0.15f));
  struct Case {
    D3DRENDERSTATETYPE modeState;
    DWORD mode;
    bool range;
    float depth;
  };
  std::vector<Case> cases;
  // Two states times three modes times two depths make 12 cases, then three range-fog cases
  // follow.
  for (auto state : {D3DRS_FOGTABLEMODE, D3DRS_FOGVERTEXMODE})
    for (DWORD mode = D3DFOG_EXP; mode <= D3DFOG_LINEAR; ++mode)
      for (float d : {3.0f, 6.0f}) cases.push_back({state, mode, false, d});
  cases.push_back({D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, true, 3.0f});
  cases.push_back({D3DRS_FOGVERTEXMODE, D3DFOG_EXP, true, 4.0f});
  cases.push_back({D3DRS_FOGTABLEMODE, D3DFOG_LINEAR, true, 3.0f});  // range fog is for vertex fog only
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.modeState << " mode " << c.mode << " range " << c.range
                                      << " depth " << c.depth);
    // Exactly one mode state carries the case's mode; the other is forced to NONE so a mode left
    // by the previous case cannot apply.
    dev()->SetRenderState(D3DRS_FOGTABLEMODE, c.modeState == D3DRS_FOGTABLEMODE ? c.mode : D3DFOG_NONE);
    dev()->SetRenderState(D3DRS_FOGVERTEXMODE, c.modeState == D3DRS_FOGVERTEXMODE ? c.mode : D3DFOG_NONE);
    dev()->SetRenderState(D3DRS_RANGEFOGENABLE, c.range);
    gl_.ClearTo(0);
    float d = c.depth;
    // Corners at (±d, ±d, d) share view depth d and distance from the eye, so per-vertex fog gives
    // one factor everywhere and the centre pixel reads it undistorted.
    std::vector<ColorVertex> quad = {{-d, d, d, 0xFFFFFFFF, 0, 0},
                                     {d, d, d, 0xFFFFFFFF, 0, 0},
                                     {-d, -d, d, 0xFFFFFFFF, 0, 0},
                                     {d, -d, d, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(gl_.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kColorFvf), D3D_OK);
    // Range fog measures the distance to the eye; every corner is d * sqrt(3) away.
    float dist = (c.range && c.modeState == D3DRS_FOGVERTEXMODE) ? d * std::sqrt(3.0f) : d;
    float f = FogFormula(c.mode, dist);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), f, f, 1));
  }
}

// Checks table fog on a quad with no projection set, fog taken from the vertex's specular alpha
// when both modes are NONE, and FOGENABLE 0 overriding the modes.
TEST_P(GlFog, TableFogUsesDepthWithoutPerspectiveAndSpecularAlphaWithoutModes) {
  dev()->SetRenderState(D3DRS_FOGENABLE, 1);
  dev()->SetRenderState(D3DRS_FOGCOLOR, Argb(255, 255, 0, 0));
  dev()->SetRenderState(D3DRS_FOGSTART, F(0));
  dev()->SetRenderState(D3DRS_FOGEND, F(1));
  dev()->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  gl_.ClearTo(0);
  gl_.FillQuad(Argb(255, 0, 255, 0), 0.25f);  // identity projection: depth 0.25
  // Green quad, red fog, linear from 0 to 1 at depth 0.25: factor 0.75, so red 0.25 and green
  // 0.75.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 0.25f, 0.75f, 0));

  // Neither mode: the fog factor is the vertex's specular alpha.
  dev()->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  dev()->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  std::vector<MainVertex> quad;
  for (auto [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}})
    quad.push_back({x, y, 0.5f, 0, 0, 0, Argb(255, 0, 255, 0), Argb(120, 0, 0, 0), 0, 0});
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kMainFvf);
  float f = Byte(120);
  // Factor 120 / 255 = 0.47: green keeps 0.47 and red fog fills the remaining 0.53.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 1 - f, f, 0));

  // Fog off: no fog whatever the modes say.
  dev()->SetRenderState(D3DRS_FOGENABLE, 0);
  dev()->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  gl_.ClearTo(0);
  gl_.FillQuad(Argb(255, 0, 255, 0), 0.25f);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, GlFog, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- lighting: material, AMBIENT, colour sources, light 0, specular ---

using GlLighting = GlFormatTest;

// One lighting case: a label, the normal shared by all four corners, setup run on the device
// before drawing, and the expected colour.
struct LightCase {
  const char* what;
  float nx, ny, nz;
  std::function<void(IDirect3DDevice8*)> setup;
  V3 expected;
};

// Checks the per-vertex lighting sum for one directional light: emissive, plus material ambient
// times global and light ambient, plus material diffuse times light diffuse times N.L, plus
// specular when enabled.
TEST_P(GlLighting, VertexColoursFollowDirect3DsLightingFormula) {
  D3DMATERIAL8 m{};
  m.Diffuse = {0.4f, 0.2f, 0.3f, 1};
  m.Ambient = {0.5f, 0.5f, 0.5f, 1};
  m.Specular = {0.5f, 0.25f, 0.125f, 1};
  m.Emissive = {0.1f, 0.1f, 0.1f, 1};
  m.Power = 1;
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 0.5f, 1};
  light.Specular = {1, 1, 1, 1};
  light.Ambient = {0.1f, 0.1f, 0.1f, 1};
  // The light travels along +z, so the direction towards it is (0, 0, -1) and a normal of (0, 0,
  // -1) gives N.L = 1.
  light.Direction = {0, 0, 1};  // into the screen: lights faces that look at the viewer
  auto on = [light](IDirect3DDevice8* d) {
    d->SetLight(0, &light);
    d->LightEnable(0, 1);
  };
  // Red 0.1 + 0.5 * (0.2 + 0.1) + 0.4 * 1 = 0.65; green 0.1 + 0.15 + 0.2 = 0.45; blue 0.1 + 0.5 *
  // (0.4 + 0.1) + 0.3 * 0.5 = 0.5. Global ambient (0.2, 0.2, 0.4) comes from the AMBIENT state set
  // per case.
  const V3 lit{0.65f, 0.45f, 0.5f};  // E + Ma * (Ga + La) + Md * Ld
  // Global ambient only is 0.1 + 0.5 * Ga; light behind clamps N.L to 0 but keeps light ambient; a
  // normal of length 2 doubles the diffuse term, clamping red at 1; vertex colours supply diffuse
  // (0.2, 0.4, 0.6) and ambient (0.6, 0.4, 0.2), so red is 0.1 + 0.6 * 0.3 + 0.2 = 0.48; tilted
  // normals give N.L = 0.8, so red is 0.25 + 0.32 = 0.57.
  const std::vector<LightCase> cases = {
      {"global ambient only", 0, 0, -1, [](IDirect3DDevice8*) {}, {0.2f, 0.2f, 0.3f}},
      {"light facing", 0, 0, -1, on, lit},
      {"light behind", 0, 0, 1, on, {0.25f, 0.25f, 0.35f}},
      {"long normal", 0, 0, -2, on, {1.0f, 0.65f, 0.65f}},
      {"normalised normal", 0, 0, -2,
       [on](IDirect3DDevice8* d) {
         on(d);
         d->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
       },
       lit},
      {"vertex colours as sources",
       0,
       0,
       -1,
       [on](IDirect3DDevice8* d) {
         on(d);
         d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
         d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
       },
       {0.48f, 0.62f, 0.5f}},
      {"colour vertex off", 0, 0, -1,
       [on](IDirect3DDevice8* d) {
         on(d);
         d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
         d->SetRenderState(D3DRS_COLORVERTEX, 0);
       },
       lit},
      {"tilted, no specular", 0, 0.6f, -0.8f, on, {0.57f, 0.41f, 0.47f}},
      {"tilted, specular",
       0,
       0.6f,
       -0.8f,
       [on](IDirect3DDevice8* d) {
         on(d);
         d->SetRenderState(D3DRS_SPECULARENABLE, 1);
         // With a distant viewer the half vector is (0, 0, -1), so N.H = 0.8 and power 1 adds
         // (0.5, 0.25, 0.125) * 0.8 = (0.4, 0.2, 0.1) to the tilted colour.
         d->SetRenderState(D3DRS_LOCALVIEWER, 0);
       },
       {0.97f, 0.61f, 0.57f}},
      {"lighting off, specular added",
       0,
       0,
       -1,
       [](IDirect3DDevice8* d) {
         // Unlit, vertex diffuse (0.2, 0.4, 0.6) plus vertex specular (0.6, 0.4, 0.2) gives 0.8 in
         // every channel.
         d->SetRenderState(D3DRS_LIGHTING, 0);
         d->SetRenderState(D3DRS_SPECULARENABLE, 1);
       },
       {0.8f, 0.8f, 0.8f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh device per case, so states set by one case's setup, such as NORMALIZENORMALS,
    // COLORVERTEX or LIGHTING 0, do not carry into the next.
    GlDeviceFixture g;
    ASSERT_TRUE(g.Open(GetParam()));
    IDirect3DDevice8* d = g.dev();
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_AMBIENT, Argb(255, 51, 51, 102));
    // Material sources start at the material, so only a case's own setup makes vertex colours feed
    // the sum.
    d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    d->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    d->SetMaterial(&m);
    c.setup(d);
    std::vector<MainVertex> quad;
    for (auto [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}})
      quad.push_back({x, y, 0.5f, c.nx, c.ny, c.nz, Argb(255, 51, 102, 153), Argb(255, 153, 102, 51), 0, 0});
    g.ClearTo(0);
    ASSERT_EQ(g.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kMainFvf), D3D_OK);
    EXPECT_TRUE(g.Near(g.Pixel(8, 8), c.expected.r, c.expected.g, c.expected.b));
  }
}

// Point and spot lights at the eye light a quad with diffuse material (1, 0.5, 0.25) and white
// light, so the pixel is that colour times one factor per case.
TEST_P(GlLighting, PointAndSpotLightsAttenuateByDistanceAngleAndRange) {
  // A quad at depth 2 whose corners all lie sqrt(12) from the eye, at 54.7
  // degrees off the view axis; the light sits at the eye.
  const float corner = 2.0f / std::sqrt(12.0f);  // N.L and cos(angle) at every corner
  struct Case {
    const char* what;
    D3DLIGHTTYPE type;
    float range, a0, a1, theta, phi;
    float expected;  // factor on Md * Ld
  };
  // Cone angles are full angles, compared at half: cos(0.875) = 0.64 for the inner cone and
  // cos(1.0472) = 0.5 for the outer.
  const float cosTheta = std::cos(0.5f * 1.75f), cosPhi = std::cos(0.5f * 2.0944f);
  // Linear attenuation 0.5 at distance 3.46 divides by 1.73; range 3 is shorter than 3.46, so the
  // light adds nothing; between cones with falloff 1 the spot factor is (0.577 - 0.5) / (0.64 -
  // 0.5) = 0.55; a 2.0 inner cone (cos 0.54) contains the corners; a 1.5 outer cone (cos 0.73)
  // excludes them.
  const Case cases[] = {
      {"point, constant attenuation", D3DLIGHT_POINT, 100, 1, 0, 0, 0, corner},
      {"point, linear attenuation", D3DLIGHT_POINT, 100, 0, 0.5f, 0, 0, corner / (0.5f * std::sqrt(12.0f))},
      {"point, out of range", D3DLIGHT_POINT, 3, 1, 0, 0, 0, 0},
      {"spot, between cones", D3DLIGHT_SPOT, 100, 1, 0, 1.75f, 2.0944f,
       corner * (corner - cosPhi) / (cosTheta - cosPhi)},
      {"spot, inside the inner cone", D3DLIGHT_SPOT, 100, 1, 0, 2.0f, 2.2f, corner},
      {"spot, outside the outer cone", D3DLIGHT_SPOT, 100, 1, 0, 1.0f, 1.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh device per case, so each light starts from a clean state.
    GlDeviceFixture g;
    ASSERT_TRUE(g.Open(GetParam()));
    IDirect3DDevice8* d = g.dev();
    g.SetPerspective(1, 100);
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    D3DMATERIAL8 m{};
    m.Diffuse = {1, 0.5f, 0.25f, 1};
    d->SetMaterial(&m);
    D3DLIGHT8 l{};
    l.Type = c.type;
    l.Diffuse = {1, 1, 1, 1};
    l.Position = {0, 0, 0};
    l.Direction = {0, 0, 1};
    l.Range = c.range;
    l.Attenuation0 = c.a0;
    l.Attenuation1 = c.a1;
    // Falloff 1 makes the spot factor linear between the cones.
    l.Falloff = 1;
    l.Theta = c.theta;
    l.Phi = c.phi;
    d->SetLight(0, &l);
    d->LightEnable(0, 1);
    std::vector<MainVertex> quad;
    for (auto [x, y] : {std::pair{-2.f, 2.f}, {2.f, 2.f}, {-2.f, -2.f}, {2.f, -2.f}})
      quad.push_back({x, y, 2, 0, 0, -1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0});
    g.ClearTo(0);
    ASSERT_EQ(g.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kMainFvf), D3D_OK);
    float f = c.expected;
    EXPECT_TRUE(g.Near(g.Pixel(8, 8), f, 0.5f * f, 0.25f * f));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, GlLighting, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- rasterisation: shading, fill mode, culling, depth ---

using GlRaster = GlFormatTest;

// Flat shading must take each triangle's colour from its first vertex, as Direct3D does; OpenGL's
// default provoking vertex is the last, so every primitive type is drawn with colours that tell
// the two apart.
TEST_P(GlRaster, FlatShadingTakesTheFirstVertexOfEachTriangle) {
  const D3DCOLOR red = Argb(255, 255, 0, 0), green = Argb(255, 0, 255, 0), blue = Argb(255, 0, 0, 255),
                 white = 0xFFFFFFFF;
  // Strip: triangle 0 = v0 v1 v2 (upper left), triangle 1 = v1 v2 v3 (lower right).
  std::vector<ColorVertex> strip = {{-1, 1, 0.5f, red, 0, 0},
                                    {1, 1, 0.5f, green, 0, 0},
                                    {-1, -1, 0.5f, blue, 0, 0},
                                    {1, -1, 0.5f, white, 0, 0}};
  dev()->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_TRIANGLESTRIP, strip, 2, kColorFvf);
  // (2, 2) lies in the upper-left triangle, first vertex red; (13, 13) in the lower right, v1 v2
  // v3, first vertex green.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(2, 2), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(13, 13), 0, 1, 0));
  // Fan: triangle i takes vertex i + 1.
  std::vector<ColorVertex> fan = {{-1, 1, 0.5f, red, 0, 0},
                                  {1, 1, 0.5f, green, 0, 0},
                                  {1, -1, 0.5f, blue, 0, 0},
                                  {-1, -1, 0.5f, white, 0, 0}};
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_TRIANGLEFAN, fan, 2, kColorFvf);
  // Triangle 0 is v0 v1 v2 and takes green; triangle 1 is v0 v2 v3 and takes blue. (13, 2) lies in
  // the first, (2, 13) in the second.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(13, 2), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(2, 13), 0, 0, 1));
  // List: triangle i takes vertex 3i.
  std::vector<ColorVertex> list = {
      {-1, 1, 0.5f, blue, 0, 0}, {1, 1, 0.5f, red, 0, 0}, {-1, -1, 0.5f, red, 0, 0}};
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_TRIANGLELIST, list, 1, kColorFvf);
  // First vertex blue, last two red, so only first-vertex shading gives blue.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 3), 0, 0, 1));
  // Gouraud mixes the corners.
  dev()->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_TRIANGLESTRIP, strip, 2, kColorFvf);
  // Inside the upper-left triangle with red, green and blue corners, all three channels must be
  // well above zero.
  Rgb mid = gl_.Pixel(4, 4);
  EXPECT_GT(mid.g, 20);
  EXPECT_GT(mid.b, 20);
  EXPECT_GT(mid.r, 20);
}

// Draws one triangle in each fill mode and checks an interior pixel, an edge pixel and the number
// of lit pixels.
TEST_P(GlRaster, FillModesDrawPointsLinesOrAreas) {
  // A triangle whose corners sit on pixel centres (2,2), (13,2), (2,13).
  auto px = [](float p) { return (p) / 8.0f - 1.0f; };
  auto py = [](float p) { return 1.0f - (p) / 8.0f; };
  std::vector<ColorVertex> tri = {{px(2), py(2), 0.5f, 0xFFFFFFFF, 0, 0},
                                  {px(13), py(2), 0.5f, 0xFFFFFFFF, 0, 0},
                                  {px(2), py(13), 0.5f, 0xFFFFFFFF, 0, 0}};
  struct Case {
    DWORD mode;
    bool interior, edge;
    int minLit, maxLit;
  };
  // Legs of 11 pixels give an area near 60 for SOLID, three edges of roughly 11 to 16 pixels for
  // WIREFRAME, and the three corners for POINT, with slack for rasterisation rules.
  for (const Case& c : {Case{D3DFILL_SOLID, true, true, 50, 80}, Case{D3DFILL_WIREFRAME, false, true, 25, 40},
                        Case{D3DFILL_POINT, false, false, 2, 3}}) {
    SCOPED_TRACE(c.mode);
    dev()->SetRenderState(D3DRS_FILLMODE, c.mode);
    gl_.ClearTo(0);
    gl_.Draw(D3DPT_TRIANGLELIST, tri, 1, kColorFvf);
    // (5, 5) lies inside the triangle; (2, 7) lies on its left edge at x = 2.
    EXPECT_EQ(gl_.Pixel(5, 5).r > 128, c.interior);
    EXPECT_EQ(gl_.Pixel(2, 7).r > 128, c.edge);
    int lit = gl_.LitPixels();
    EXPECT_GE(lit, c.minLit);
    EXPECT_LE(lit, c.maxLit);
  }
}

// Draws one triangle in both windings under each cull mode: CW removes clockwise faces, CCW
// counter-clockwise ones, NONE neither.
TEST_P(GlRaster, CullModesRemoveFacesByScreenWinding) {
  // Clockwise on screen: top left, top right, bottom left.
  std::vector<ColorVertex> cw = {
      {-1, 1, 0.5f, 0xFFFFFFFF, 0, 0}, {1, 1, 0.5f, 0xFFFFFFFF, 0, 0}, {-1, -1, 0.5f, 0xFFFFFFFF, 0, 0}};
  // Swapping the last two corners reverses the winding but covers the same pixels, so (3, 3) lies
  // inside both.
  std::vector<ColorVertex> ccw = {cw[0], cw[2], cw[1]};
  struct Case {
    DWORD cull;
    bool cwDrawn, ccwDrawn;
  };
  for (const Case& c :
       {Case{D3DCULL_NONE, true, true}, Case{D3DCULL_CW, false, true}, Case{D3DCULL_CCW, true, false}}) {
    SCOPED_TRACE(c.cull);
    dev()->SetRenderState(D3DRS_CULLMODE, c.cull);
    gl_.ClearTo(0);
    gl_.Draw(D3DPT_TRIANGLELIST, cw, 1, kColorFvf);
    EXPECT_EQ(gl_.Pixel(3, 3).r > 128, c.cwDrawn);
    gl_.ClearTo(0);
    gl_.Draw(D3DPT_TRIANGLELIST, ccw, 1, kColorFvf);
    EXPECT_EQ(gl_.Pixel(3, 3).r > 128, c.ccwDrawn);
  }
}

// Draws red then green at two depths under each depth setting and checks which colour ends on top.
TEST_P(GlRaster, DepthTestAndDepthWrites) {
  const D3DCOLOR red = Argb(255, 255, 0, 0), green = Argb(255, 0, 255, 0);
  struct Case {
    const char* what;
    DWORD zenable, zwrite;
    float firstZ, secondZ;
    bool secondWins;
  };
  // ZENABLE 2 (w-buffer) is expected to behave like ordinary z testing; with ZWRITEENABLE 0 the
  // first quad leaves no depth, so the farther second quad still passes.
  for (const Case& c :
       {Case{"nearer second", 1, 1, 0.8f, 0.2f, true}, Case{"farther second", 1, 1, 0.2f, 0.8f, false},
        Case{"w-buffer as z", 2, 1, 0.2f, 0.8f, false}, Case{"no test", 0, 1, 0.2f, 0.8f, true},
        Case{"no writes", 1, 0, 0.2f, 0.8f, true}}) {
    SCOPED_TRACE(c.what);
    dev()->SetRenderState(D3DRS_ZENABLE, c.zenable);
    dev()->SetRenderState(D3DRS_ZWRITEENABLE, c.zwrite);
    gl_.ClearTo(0);
    gl_.FillQuad(red, c.firstZ);
    gl_.FillQuad(green, c.secondZ);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), c.secondWins ? 0 : 1, c.secondWins ? 1 : 0, 0));
  }
  // The clear's depth value is what the test compares with.
  dev()->SetRenderState(D3DRS_ZENABLE, 1);
  dev()->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  // Clears depth to 0.5: the quad at 0.6 fails the comparison and leaves black; the one at 0.4
  // passes.
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
  gl_.FillQuad(red, 0.6f);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 0, 0, 0));
  gl_.FillQuad(red, 0.4f);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 1, 0, 0));
}

// Checks that translations sit in the fourth row as with row vectors, that view follows world, and
// that projected depth orders quads and the far plane clips them.
TEST_P(GlRaster, WorldViewProjectionUseRowVectorsAndDepthZeroToOne) {
  gl_.SetPerspective(1, 100);
  dev()->SetRenderState(D3DRS_POINTSIZE, F(1));
  // Row-vector translation: the offset fills row 3, columns 0 to 2.
  auto translation = [](float x, float y, float z) {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
  };
  std::vector<ColorVertex> pt = {{0, 0, 0, 0xFFFFFFFF, 0, 0}};
  // World (1, -1, 4): clip (0.25, -0.25), Direct3D pixel (10, 10).
  D3DMATRIX world = translation(1, -1, 4);
  dev()->SetTransform(D3DTS_WORLD, &world);
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_POINTLIST, pt, 1, kColorFvf);
  // POINTSIZE 1 makes the point exactly one pixel.
  EXPECT_EQ(gl_.LitPixels(), 1);
  // Pixel x = (0.25 + 1) * 8 = 10 and pixel y = (1 + 0.25) * 8 = 10.
  EXPECT_GT(gl_.Pixel(10, 10).r, 128);
  // The view moves it back to the middle: world then view.
  D3DMATRIX view = translation(-1, 1, 0);
  dev()->SetTransform(D3DTS_VIEW, &view);
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_POINTLIST, pt, 1, kColorFvf);
  EXPECT_GT(gl_.Pixel(8, 8).r, 128);
  // Depth through the projection: the nearer quad wins in either order.
  D3DMATRIX id = translation(0, 0, 0);
  dev()->SetTransform(D3DTS_WORLD, &id);
  dev()->SetTransform(D3DTS_VIEW, &id);
  dev()->SetRenderState(D3DRS_ZENABLE, 1);
  // Corners at ±z on plane z all project to the same square, so both quads cover the centre and
  // only depth decides.
  auto quad = [&](float z, D3DCOLOR c) {
    std::vector<ColorVertex> q = {
        {-z, z, z, c, 0, 0}, {z, z, z, c, 0, 0}, {-z, -z, z, c, 0, 0}, {z, -z, z, c, 0, 0}};
    gl_.Draw(D3DPT_TRIANGLESTRIP, q, 2, kColorFvf);
  };
  for (bool nearFirst : {false, true}) {
    gl_.ClearTo(0);
    if (nearFirst) quad(2, Argb(255, 0, 255, 0));
    quad(5, Argb(255, 255, 0, 0));
    if (!nearFirst) quad(2, Argb(255, 0, 255, 0));
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 0, 1, 0)) << nearFirst;
  }
  // Beyond the far plane nothing is drawn.
  gl_.ClearTo(0);
  // The far plane is 100, so depth 150 is clipped whatever the quad's size.
  quad(150, Argb(255, 255, 0, 0));
  EXPECT_EQ(gl_.LitPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, GlRaster, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- point sprites: size, minimum, scaling by distance, sprite coordinates ---

using GlPoints = GlFormatTest;

// Checks point size under a fixed size, distance scaling and the minimum, then how sprites map
// texture coordinates.
TEST_P(GlPoints, PointSizeScalingAndSpriteCoordinates) {
  struct Case {
    const char* what;
    float size, min, a, b, c;
    bool scale;
    float z;   // view depth of the point
    int side;  // expected square side in pixels
  };
  // Scaled size = viewport height * size * sqrt(1 / (A + B * De + C * De^2)).
  const Case cases[] = {
      {"fixed 6", 6, 0, 1, 0, 0, false, 4, 6},        {"fixed 2", 2, 0, 1, 0, 0, false, 4, 2},
      {"scaled by C", 1, 0, 0, 0, 1, true, 4, 4},      // 16 * 1 / 4
      {"scaled by B", 1, 0, 0, 4, 0, true, 4, 4},      // 16 * sqrt(1 / 16)
      {"scaled by A", 0.25f, 0, 1, 0, 0, true, 4, 4},  // 16 * 0.25
      {"minimum", 1, 6, 0, 0, 1, true, 8, 6},          // 2, raised to 6
  };
  // A 16-pixel viewport height, as used in the scaled-size examples; view depth De is the point's
  // z.
  gl_.SetPerspective(1, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dev()->SetRenderState(D3DRS_POINTSIZE, F(c.size));
    dev()->SetRenderState(D3DRS_POINTSIZE_MIN, F(c.min));
    dev()->SetRenderState(D3DRS_POINTSCALEENABLE, c.scale);
    dev()->SetRenderState(D3DRS_POINTSCALE_A, F(c.a));
    dev()->SetRenderState(D3DRS_POINTSCALE_B, F(c.b));
    dev()->SetRenderState(D3DRS_POINTSCALE_C, F(c.c));
    gl_.ClearTo(0);
    std::vector<ColorVertex> pt = {{0, 0, c.z, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(gl_.Draw(D3DPT_POINTLIST, pt, 1, kColorFvf), D3D_OK);
    // A square of side s lights s * s pixels, e.g. 36 for side 6.
    EXPECT_EQ(gl_.LitPixels(), c.side * c.side);
    // Centred on Direct3D's pixel centre (8, 8): pixels 8 - side/2 .. 8 + side/2 - 1.
    EXPECT_GT(gl_.Pixel(8 - c.side / 2, 8 - c.side / 2).r, 128);
    EXPECT_GT(gl_.Pixel(8 + c.side / 2 - 1, 8 + c.side / 2 - 1).r, 128);
  }
  // Sprites spread the whole texture over the point, top row at the top.
  auto tex =
      gl_.MakeTexture(2, 2, {Texel(1, 31, 0, 0), Texel(1, 31, 0, 0), Texel(1, 0, 0, 31), Texel(1, 0, 0, 31)});
  dev()->SetTexture(0, tex.Get());
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev()->SetRenderState(D3DRS_POINTSCALEENABLE, 0);
  dev()->SetRenderState(D3DRS_POINTSIZE, F(8));
  dev()->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
  gl_.ClearTo(0);
  // An 8-pixel sprite centred on (8, 8) spans pixels 4 to 11; (6, 5) lies in its upper half, (6,
  // 10) in its lower.
  std::vector<ColorVertex> pt = {{0, 0, 4, 0xFFFFFFFF, 0.9f, 0.9f}};
  gl_.Draw(D3DPT_POINTLIST, pt, 1, kColorFvf);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 5), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 10), 0, 0, 1));
  // Without sprites the vertex's own coordinate colours the whole point.
  dev()->SetRenderState(D3DRS_POINTSPRITEENABLE, 0);
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_POINTLIST, pt, 1, kColorFvf);
  // Coordinate (0.9, 0.9) falls in the bottom-right texel, which is blue, so both halves read
  // blue.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 5), 0, 0, 1));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 10), 0, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Formats, GlPoints, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- texture stage 0: operations, arguments, modifiers, missing texture ---

using GlTextureStage = GlFormatTest;

// One colour-operation case: label, COLOROP with its three arguments, and the expected result from
// texture, diffuse, factor and specular inputs with their alphas.
struct OpCase {
  const char* what;
  DWORD op, arg1, arg2, arg0;
  std::function<V3(V3 t, float ta, V3 d, float da, V3 f, float fa, V3 s)> expect;
};

// Runs each colour operation and argument modifier on stage 0 with a 1x1 texture, vertex diffuse
// and specular, and the texture factor, comparing the centre pixel with the case's formula.
TEST_P(GlTextureStage, ColourOperationsFollowTheirFormulas) {
  auto tex = gl_.MakeTexture(1, 1, {Texel(1, 31, 16, 8)});
  // Texel (1, 16/31, 8/31), diffuse (51, 102, 153) with alpha 128, factor (204, 153, 102) with
  // alpha 64, specular (153, 102, 51); these must match the texture, vertices and TEXTUREFACTOR
  // set below.
  const V3 t{1, 16 / 31.f, 8 / 31.f}, d{Byte(51), Byte(102), Byte(153)}, f{Byte(204), Byte(153), Byte(102)},
      s{Byte(153), Byte(102), Byte(51)};
  const float ta = 1, da = Byte(128), fa = Byte(64);
  const DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, TF = D3DTA_TFACTOR;
  std::vector<OpCase> cases = {
      {"selectarg1", D3DTOP_SELECTARG1, T, D, 0, [](V3 t, float, V3, float, V3, float, V3) { return t; }},
      {"selectarg2", D3DTOP_SELECTARG2, T, D, 0, [](V3, float, V3 d, float, V3, float, V3) { return d; }},
      {"modulate", D3DTOP_MODULATE, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return V3{t.r * d.r, t.g * d.g, t.b * d.b};
       }},
      {"modulate2x", D3DTOP_MODULATE2X, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({2 * t.r * d.r, 2 * t.g * d.g, 2 * t.b * d.b});
       }},
      {"modulate4x", D3DTOP_MODULATE4X, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({4 * t.r * d.r, 4 * t.g * d.g, 4 * t.b * d.b});
       }},
      {"add", D3DTOP_ADD, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({t.r + d.r, t.g + d.g, t.b + d.b});
       }},
      {"addsigned", D3DTOP_ADDSIGNED, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({t.r + d.r - 0.5f, t.g + d.g - 0.5f, t.b + d.b - 0.5f});
       }},
      {"addsigned2x", D3DTOP_ADDSIGNED2X, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({2 * (t.r + d.r - 0.5f), 2 * (t.g + d.g - 0.5f), 2 * (t.b + d.b - 0.5f)});
       }},
      {"subtract", D3DTOP_SUBTRACT, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({t.r - d.r, t.g - d.g, t.b - d.b});
       }},
      {"addsmooth", D3DTOP_ADDSMOOTH, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         return Clamp({t.r + d.r - t.r * d.r, t.g + d.g - t.g * d.g, t.b + d.b - t.b * d.b});
       }},
      {"blenddiffusealpha", D3DTOP_BLENDDIFFUSEALPHA, T, D, 0,
       [](V3 t, float, V3 d, float da, V3, float, V3) {
         return V3{t.r * da + d.r * (1 - da), t.g * da + d.g * (1 - da), t.b * da + d.b * (1 - da)};
       }},
      {"blendtexturealpha", D3DTOP_BLENDTEXTUREALPHA, D, TF, 0,
       [](V3, float ta, V3 d, float, V3 f, float, V3) {
         // Texture alpha is 1, so this reduces to the diffuse.
         return V3{d.r * ta + f.r * (1 - ta), d.g * ta + f.g * (1 - ta), d.b * ta + f.b * (1 - ta)};
       }},
      {"blendfactoralpha", D3DTOP_BLENDFACTORALPHA, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float fa, V3) {
         return V3{t.r * fa + d.r * (1 - fa), t.g * fa + d.g * (1 - fa), t.b * fa + d.b * (1 - fa)};
       }},
      {"blendcurrentalpha", D3DTOP_BLENDCURRENTALPHA, T, TF, 0,
       [](V3 t, float, V3, float da, V3 f, float, V3) {
         // At stage 0 CURRENT is the diffuse, so BLENDCURRENTALPHA weights by the diffuse alpha.
         return V3{t.r * da + f.r * (1 - da), t.g * da + f.g * (1 - da), t.b * da + f.b * (1 - da)};
       }},
      {"modulatealpha_addcolor", D3DTOP_MODULATEALPHA_ADDCOLOR, TF, D, 0,
       [](V3, float, V3 d, float, V3 f, float fa, V3) {
         return Clamp({f.r + fa * d.r, f.g + fa * d.g, f.b + fa * d.b});
       }},
      {"modulatecolor_addalpha", D3DTOP_MODULATECOLOR_ADDALPHA, TF, D, 0,
       [](V3, float, V3 d, float, V3 f, float fa, V3) {
         return Clamp({f.r * d.r + fa, f.g * d.g + fa, f.b * d.b + fa});
       }},
      {"modulateinvalpha_addcolor", D3DTOP_MODULATEINVALPHA_ADDCOLOR, TF, D, 0,
       [](V3, float, V3 d, float, V3 f, float fa, V3) {
         return Clamp({(1 - fa) * d.r + f.r, (1 - fa) * d.g + f.g, (1 - fa) * d.b + f.b});
       }},
      {"modulateinvcolor_addalpha", D3DTOP_MODULATEINVCOLOR_ADDALPHA, TF, D, 0,
       [](V3, float, V3 d, float, V3 f, float fa, V3) {
         return Clamp({(1 - f.r) * d.r + fa, (1 - f.g) * d.g + fa, (1 - f.b) * d.b + fa});
       }},
      {"dotproduct3", D3DTOP_DOTPRODUCT3, T, D, 0,
       [](V3 t, float, V3 d, float, V3, float, V3) {
         // Here the sum is 0.5 * -0.3 + 0.016 * -0.1 + -0.242 * 0.1 = -0.18; times 4 and clamped,
         // it gives black.
         float v = std::clamp(
             4 * ((t.r - .5f) * (d.r - .5f) + (t.g - .5f) * (d.g - .5f) + (t.b - .5f) * (d.b - .5f)), 0.f,
             1.f);
         return V3{v, v, v};
       }},
      {"multiplyadd", D3DTOP_MULTIPLYADD, T, D, TF,
       [](V3 t, float, V3 d, float, V3 f, float, V3) {
         return Clamp({f.r + t.r * d.r, f.g + t.g * d.g, f.b + t.b * d.b});
       }},
      {"lerp", D3DTOP_LERP, T, D, TF,
       [](V3 t, float, V3 d, float, V3 f, float, V3) {
         // LERP weights ARG1 by ARG0, here the factor, per channel.
         return V3{f.r * t.r + (1 - f.r) * d.r, f.g * t.g + (1 - f.g) * d.g, f.b * t.b + (1 - f.b) * d.b};
       }},
      {"complement", D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT, D, 0,
       [](V3 t, float, V3, float, V3, float, V3) {
         return V3{1 - t.r, 1 - t.g, 1 - t.b};
       }},
      {"alpha replicate", D3DTOP_SELECTARG1, D | D3DTA_ALPHAREPLICATE, D, 0,
       [](V3, float, V3, float da, V3, float, V3) {
         return V3{da, da, da};
       }},
      {"specular argument", D3DTOP_ADD, D3DTA_SPECULAR, D, 0,
       [](V3, float, V3 d, float, V3, float, V3 s) {
         return Clamp({s.r + d.r, s.g + d.g, s.b + d.b});
       }},
      {"current is diffuse", D3DTOP_SELECTARG2, T, D3DTA_CURRENT, 0,
       [](V3, float, V3 d, float, V3, float, V3) { return d; }},
      {"disabled stage gives diffuse", D3DTOP_DISABLE, T, TF, 0,
       [](V3, float, V3 d, float, V3, float, V3) { return d; }},
  };
  dev()->SetTexture(0, tex.Get());
  dev()->SetRenderState(D3DRS_TEXTUREFACTOR, Argb(64, 204, 153, 102));
  std::vector<MainVertex> quad;
  for (auto [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}})
    quad.push_back({x, y, 0.5f, 0, 0, 0, Argb(128, 51, 102, 153), Argb(255, 153, 102, 51), 0.5f, 0.5f});
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.what);
    dev()->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
    dev()->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    dev()->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    // ARG0 is set in every case, 0 where unused, so an ARG0 left by an earlier case cannot apply.
    dev()->SetTextureStageState(0, D3DTSS_COLORARG0, c.arg0);
    gl_.ClearTo(0);
    ASSERT_EQ(gl_.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kMainFvf), D3D_OK);
    V3 e = c.expect(t, ta, d, da, f, fa, s);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), e.r, e.g, e.b, GetParam() == D3DFMT_X8R8G8B8 ? 1 : 0));
  }
}

// Checks stage-0 alpha operations through blending: SRCALPHA over ZERO with a white colour makes
// every channel equal the stage's output alpha.
TEST_P(GlTextureStage, AlphaOperationsReachTheBlend) {
  // Texel alpha 0, so selecting the texture alpha gives black.
  auto tex = gl_.MakeTexture(1, 1, {Texel(0, 31, 16, 8)});  // transparent texel
  dev()->SetTexture(0, tex.Get());
  dev()->SetRenderState(D3DRS_TEXTUREFACTOR, Argb(64, 0, 0, 0));
  dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  dev()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  // White colour, so the picture shows the alpha.
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEMP | D3DTA_COMPLEMENT);
  struct Case {
    DWORD op, arg1, arg2;
    float alpha;
  };
  const float da = Byte(128), fa = Byte(64);
  // Expected alphas: texture 0; diffuse 0.502; factor times diffuse 0.126; factor plus diffuse
  // 0.753; complemented factor 0.749 plus 0.502 exceeds 1; DISABLE passes the diffuse.
  for (const Case& c : {Case{D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0},
                        Case{D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, da},
                        Case{D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_DIFFUSE, fa * da},
                        Case{D3DTOP_ADD, D3DTA_TFACTOR, D3DTA_DIFFUSE, fa + da},
                        Case{D3DTOP_ADD, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, 1},
                        Case{D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, da}}) {
    SCOPED_TRACE(::testing::Message() << "alpha op " << c.op << " arg1 " << c.arg1);
    dev()->SetTextureStageState(0, D3DTSS_ALPHAOP, c.op);
    dev()->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.arg1);
    dev()->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.arg2);
    gl_.ClearTo(0);
    gl_.FillQuad(Argb(128, 0, 0, 0));
    // Additions saturate at 1.
    float a = std::min(c.alpha, 1.0f);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), a, a, a));
  }
}

// Checks stage 0 with no texture bound under two colour setups.
TEST_P(GlTextureStage, AMissingTextureSkipsTheStageOrReadsOpaqueBlack) {
  dev()->SetTexture(0, nullptr);
  // Direct3D's default stage: MODULATE(TEXTURE, CURRENT) is skipped without a texture.
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  gl_.ClearTo(0);
  gl_.FillQuad(Argb(255, 51, 102, 153));
  // The result is exactly the diffuse, as if the stage were skipped.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), Byte(51), Byte(102), Byte(153)));
  // The engine's stage: BLENDDIFFUSEALPHA(CURRENT, TEXTURE) reads black for the texture.
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  gl_.ClearTo(0);
  gl_.FillQuad(Argb(128, 51, 102, 153));
  float da = Byte(128);
  // The texture reads black, so the result is diffuse times diffuse alpha, e.g. red 0.2 * 0.502 =
  // 0.1.
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), Byte(51) * da, Byte(102) * da, Byte(153) * da));
}

// Samples a black-then-white 2x1 texture at u = 0.5 with point and with linear filtering.
TEST_P(GlTextureStage, FiltersChooseNearestOrLinearTexels) {
  auto tex = gl_.MakeTexture(2, 1, {Texel(1, 0, 0, 0), Texel(1, 31, 31, 31)});
  dev()->SetTexture(0, tex.Get());
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev()->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  // u = 0.5 lies between the two texel centres.
  std::vector<ColorVertex> quad;
  for (auto [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}})
    quad.push_back({x, y, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f});
  // u 0.5 times width 2 gives texel coordinate 1.0: point sampling takes texel 1, white; linear
  // sits halfway between centres 0.5 and 1.5 and averages to 0.5.
  for (auto [filter, expect] : {std::pair{D3DTEXF_POINT, 1.0f}, {D3DTEXF_LINEAR, 0.5f}}) {
    dev()->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    dev()->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    gl_.ClearTo(0);
    gl_.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kColorFvf);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), expect, expect, expect, 1)) << filter;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, GlTextureStage, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

// --- texture-coordinate generation in camera space ---

using GlTexGen = GlFormatTest;

// Checks coordinates generated from camera-space normal, position and reflection vector against a
// 2x2 texture, then that the view matrix carries normals into camera space.
TEST_P(GlTexGen, CameraSpaceNormalPositionAndReflection) {
  // Texels: top left red, top right green, bottom left blue, bottom right white.
  auto tex = gl_.MakeTexture(
      2, 2, {Texel(1, 31, 0, 0), Texel(1, 0, 31, 0), Texel(1, 0, 0, 31), Texel(1, 31, 31, 31)});
  dev()->SetTexture(0, tex.Get());
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  struct Case {
    const char* what;
    DWORD index;
    float nx, ny, nz;
    int px, py;  // a pixel to look at
    V3 expected;
  };
  // (s, 0, -c) is a unit normal tilted towards +x.
  const float s = 0.6f, c = 0.8f;
  // The normal's x and y become u and v: (0.75, 0.25) is right column, top row, green. Position at
  // (13, 13) is (0.69, -0.69), wrapped to (0.69, 0.31), green. Straight reflection has E.N = 1, so
  // R = (0, 0, -1), uv (0, 0), red; tilted gives R = 1.6 * (0.6, 0, -0.8) - (0, 0, -1) = (0.96, 0,
  // -0.28), uv (0.96, 0), green. Passthru uses the vertex's (0.75, 0.75), white.
  const Case cases[] = {
      {"normal (0.75, 0.25)", D3DTSS_TCI_CAMERASPACENORMAL, 0.75f, 0.25f, 0, 8, 8, {0, 1, 0}},
      {"normal (0.25, 0.75)", D3DTSS_TCI_CAMERASPACENORMAL, 0.25f, 0.75f, 0, 8, 8, {0, 0, 1}},
      // Position: pixel (2, 2) is at (-0.69, 0.69), wrapped to (0.31, 0.69).
      {"position top left", D3DTSS_TCI_CAMERASPACEPOSITION, 0, 0, -1, 2, 2, {0, 0, 1}},
      {"position bottom right", D3DTSS_TCI_CAMERASPACEPOSITION, 0, 0, -1, 13, 13, {0, 1, 0}},
      // Reflection with a distant viewer: R = 2 (E.N) N - E, E = (0, 0, -1).
      {"reflection straight", D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, 0, 0, -1, 8, 8, {1, 0, 0}},
      {"reflection tilted", D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, s, 0, -c, 8, 8, {0, 1, 0}},
      {"passthru", 0, 0, 0, -1, 8, 8, {1, 1, 1}},
  };
  // A distant viewer makes the eye vector (0, 0, -1) at every vertex, as the reflection cases
  // assume.
  dev()->SetRenderState(D3DRS_LOCALVIEWER, 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    dev()->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, k.index);
    std::vector<MainVertex> quad;
    for (auto [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}})
      quad.push_back({x, y, 0.5f, k.nx, k.ny, k.nz, 0xFFFFFFFF, 0, 0.75f, 0.75f});
    gl_.ClearTo(0);
    gl_.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kMainFvf);
    EXPECT_TRUE(gl_.Near(gl_.Pixel(k.px, k.py), k.expected.r, k.expected.g, k.expected.b));
  }
  // The view matrix carries normals into camera space: a view turned half
  // way round about y flips the normal's x.
  D3DMATRIX view{};
  // Negating x and z is a half turn about y.
  view.m[0][0] = -1;
  view.m[1][1] = 1;
  view.m[2][2] = -1;
  view.m[3][3] = 1;
  dev()->SetTransform(D3DTS_VIEW, &view);
  dev()->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  std::vector<MainVertex> quad;
  for (auto [x, y] : {std::pair{-1.f, 1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}})
    quad.push_back({x, -y, -0.5f, -0.75f, 0.25f, 0, 0xFFFFFFFF, 0, 0, 0});
  gl_.ClearTo(0);
  gl_.Draw(D3DPT_TRIANGLESTRIP, quad, 2, kMainFvf);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, GlTexGen, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

}  // namespace
}  // namespace rv3::gfx::gltest
