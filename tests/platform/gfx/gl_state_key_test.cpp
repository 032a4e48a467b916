// The fixed-function key, built from plain Direct3D state without GL: equal
// pictures share a key, every state that changes the shader changes it.
#include "platform/gfx/gl/gl_state_key.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <ostream>
#include <unordered_set>

#include "support/test_names.h"

namespace rv3::gfx::gl {
namespace {

// State holds a full Direct3D picture: every render state, stage 0's texture stage states, the
// vertex format, the primitive, whether a texture is bound and light 0. Tests change one part of a
// copy and compare the keys built from it.
struct State {
  std::array<DWORD, D3DRS_COUNT> rs{};
  std::array<DWORD, D3DTSS_COUNT> ts{};
  DWORD fvf = 0x1D2;
  D3DPRIMITIVETYPE primitive = D3DPT_TRIANGLESTRIP;
  bool texture = true;
  bool light0 = false;
  D3DLIGHTTYPE lightType = D3DLIGHT_DIRECTIONAL;

  // The constructor sets the defaults so that every State starts as one lit, textured, modulating,
  // depth-tested picture. Any state not named here stays zero.
  State() {
    rs[D3DRS_ZENABLE] = 1;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    // Float render states are stored as the float's bit pattern in a DWORD, so 1.0f is bit_cast
    // rather than converted to the integer 1.
    rs[D3DRS_POINTSIZE] = std::bit_cast<DWORD>(1.0f);
    rs[D3DRS_POINTSCALE_A] = std::bit_cast<DWORD>(1.0f);
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    ts[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  }
  // Key gives BuildFfpKey pointers into both arrays, which are indexed by the Direct3D state
  // enums, along with the other fields. The key it returns is a value that tests compare, hash and
  // put into sets.
  FfpKey Key() const {
    FfpInputs in;
    in.renderStates = rs.data();
    in.stage0 = ts.data();
    in.fvf = fvf;
    in.primitive = primitive;
    in.textureBound = texture;
    in.light0Enabled = light0;
    in.light0Type = lightType;
    return BuildFfpKey(in);
  }
};

// Two default States must agree on equality, on hash and on the raw words, so a hash set or a
// word-wise cache treats them as one entry.
TEST(GlStateKey, EqualStatesGiveEqualKeysAndHashes) {
  State a, b;
  EXPECT_EQ(a.Key(), b.Key());
  EXPECT_EQ(FfpKeyHash{}(a.Key()), FfpKeyHash{}(b.Key()));
  EXPECT_EQ(a.Key().Words(), b.Key().Words());
}

// Values that only feed uniforms or fixed GL state never reach the key.
TEST(GlStateKey, ValuesAndRasterStatesLeaveTheKeyAlone) {
  // Each listed state is set on its own, with everything else at its default, and the result must
  // still match the default key.
  State base;
  const FfpKey k = base.Key();
  for (D3DRENDERSTATETYPE s : {D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_FOGCOLOR, D3DRS_ALPHAREF,
                               D3DRS_POINTSIZE, D3DRS_POINTSCALE_B, D3DRS_AMBIENT, D3DRS_TEXTUREFACTOR,
                               D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP, D3DRS_ZENABLE,
                               D3DRS_ZWRITEENABLE, D3DRS_CULLMODE, D3DRS_FILLMODE, D3DRS_ALPHABLENDENABLE}) {
    State st;
    // 7 differs from every default the constructor sets for these states, so each loop pass really
    // changes the state.
    st.rs[s] = 7;
    EXPECT_EQ(st.Key(), k) << "render state " << s;
  }
  // Stage 0's filtering and addressing are sampler settings, so they must stay out of the key too.
  State filters;
  filters.ts[D3DTSS_MINFILTER] = D3DTEXF_LINEAR;
  filters.ts[D3DTSS_ADDRESSU] = D3DTADDRESS_CLAMP;
  EXPECT_EQ(filters.Key(), k);
}

// Change pairs a printable name with a function that edits one State. The name appears in failure
// messages and, camel-cased, in the test's name.
struct Change {
  const char* what;
  void (*apply)(State&);
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class GlStateKeyChange : public ::testing::TestWithParam<Change> {};

// Each change, applied alone to a default State, must give a key that differs from the default
// one.
TEST_P(GlStateKeyChange, ChangesTheKey) {
  State base, changed;
  GetParam().apply(changed);
  EXPECT_NE(base.Key(), changed.Key()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Relevant, GlStateKeyChange,
    ::testing::Values(
        Change{"lighting off", [](State& s) { s.rs[D3DRS_LIGHTING] = 0; }},
        Change{"flat shading", [](State& s) { s.rs[D3DRS_SHADEMODE] = D3DSHADE_FLAT; }},
        Change{"specular add", [](State& s) { s.rs[D3DRS_SPECULARENABLE] = 1; }},
        Change{"diffuse from colour 2", [](State& s) { s.rs[D3DRS_DIFFUSEMATERIALSOURCE] = 2; }},
        Change{"ambient from colour 1", [](State& s) { s.rs[D3DRS_AMBIENTMATERIALSOURCE] = 1; }},
        Change{"light 0 on", [](State& s) { s.light0 = true; }},
        Change{"fog on", [](State& s) { s.rs[D3DRS_FOGENABLE] = 1; }},
        Change{"alpha test",
               [](State& s) {
                 // Both states are set, so the test is enabled and compares with a function other
                 // than the default ALWAYS.
                 s.rs[D3DRS_ALPHATESTENABLE] = 1;
                 s.rs[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
               }},
        Change{"point list", [](State& s) { s.primitive = D3DPT_POINTLIST; }},
        Change{"colour op", [](State& s) { s.ts[D3DTSS_COLOROP] = D3DTOP_ADD; }},
        Change{"colour arg 2", [](State& s) { s.ts[D3DTSS_COLORARG2] = D3DTA_TFACTOR; }},
        Change{"alpha op", [](State& s) { s.ts[D3DTSS_ALPHAOP] = D3DTOP_MODULATE; }},
        Change{"complement", [](State& s) { s.ts[D3DTSS_COLORARG1] |= D3DTA_COMPLEMENT; }},
        Change{"texgen", [](State& s) { s.ts[D3DTSS_TEXCOORDINDEX] = D3DTSS_TCI_CAMERASPACENORMAL; }},
        Change{"pretransformed", [](State& s) { s.fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1; }},
        Change{"no texture", [](State& s) { s.texture = false; }}),
    [](const auto& info) { return rv3::testing::CamelName(info.param.what); });

// With fog on and no mode set, fog comes from specular alpha. A vertex mode selects vertex fog,
// and a table mode then overrides it. fogMode follows whichever source wins.
TEST(GlStateKey, FogSourceFollowsDirect3DPrecedence) {
  State s;
  s.rs[D3DRS_FOGENABLE] = 1;
  EXPECT_EQ(s.Key().fogSource, static_cast<uint32_t>(FogSource::kSpecularAlpha));
  s.rs[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
  EXPECT_EQ(s.Key().fogSource, static_cast<uint32_t>(FogSource::kVertex));
  EXPECT_EQ(s.Key().fogMode, static_cast<uint32_t>(D3DFOG_LINEAR));
  s.rs[D3DRS_FOGTABLEMODE] = D3DFOG_EXP2;
  EXPECT_EQ(s.Key().fogSource, static_cast<uint32_t>(FogSource::kTable));
  EXPECT_EQ(s.Key().fogMode, static_cast<uint32_t>(D3DFOG_EXP2));
  // Range fog only matters for vertex fog.
  State t = s;
  t.rs[D3DRS_RANGEFOGENABLE] = 1;
  EXPECT_EQ(t.Key(), s.Key());
  // Fog off: the modes do not matter.
  State off, offModes;
  offModes.rs[D3DRS_FOGTABLEMODE] = D3DFOG_EXP;
  offModes.rs[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
  EXPECT_EQ(off.Key(), offModes.Key());
  // Pretransformed vertices carry their own fog factor.
  State rhw;
  rhw.fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  rhw.rs[D3DRS_FOGENABLE] = 1;
  rhw.rs[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
  EXPECT_EQ(rhw.Key().fogSource, static_cast<uint32_t>(FogSource::kSpecularAlpha));
}

// COLOR2 maps to kSpecular and COLOR1 to kDiffuse. The key falls back to kMaterial when the vertex
// format has no colours or COLORVERTEX is off.
TEST(GlStateKey, MaterialSourcesFallBackToTheMaterial) {
  State s;
  s.rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR2;
  s.rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_COLOR1;
  EXPECT_EQ(s.Key().diffuseSource, static_cast<uint32_t>(ColorSource::kSpecular));
  EXPECT_EQ(s.Key().ambientSource, static_cast<uint32_t>(ColorSource::kDiffuse));
  s.fvf = D3DFVF_XYZ | D3DFVF_NORMAL;  // the vertex carries no colours
  EXPECT_EQ(s.Key().diffuseSource, static_cast<uint32_t>(ColorSource::kMaterial));
  State novertex;
  novertex.rs[D3DRS_COLORVERTEX] = 0;
  EXPECT_EQ(novertex.Key().diffuseSource, static_cast<uint32_t>(ColorSource::kMaterial));
  // Without lighting the sources do not matter at all.
  State a, b;
  a.rs[D3DRS_LIGHTING] = b.rs[D3DRS_LIGHTING] = 0;
  b.rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR2;
  b.rs[D3DRS_NORMALIZENORMALS] = 1;
  EXPECT_EQ(a.Key(), b.Key());
}

// SELECTARG1 reads only argument 1, so arguments 0 and 2 must not reach the key.
TEST(GlStateKey, UnusedArgumentsAndDisabledStagesAreNormalised) {
  State a, b;
  a.ts[D3DTSS_COLOROP] = b.ts[D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
  b.ts[D3DTSS_COLORARG2] = D3DTA_SPECULAR;
  b.ts[D3DTSS_COLORARG0] = D3DTA_TFACTOR;
  EXPECT_EQ(a.Key(), b.Key());
  // A disabled colour stage ignores its alpha operation.
  State c, d;
  c.ts[D3DTSS_COLOROP] = d.ts[D3DTSS_COLOROP] = D3DTOP_DISABLE;
  d.ts[D3DTSS_ALPHAOP] = D3DTOP_ADD;
  EXPECT_EQ(c.Key(), d.Key());
  // A first colour argument that is a missing texture skips the stage.
  State e;
  e.texture = false;
  EXPECT_EQ(e.Key().colorOp, static_cast<uint32_t>(D3DTOP_DISABLE));
  e.ts[D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
  EXPECT_EQ(e.Key().colorOp, static_cast<uint32_t>(D3DTOP_SELECTARG2));
  // Texture-coordinate generation matters only when a texture is read.
  State f, g;
  f.texture = g.texture = false;
  f.ts[D3DTSS_COLOROP] = g.ts[D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
  f.ts[D3DTSS_COLORARG1] = g.ts[D3DTSS_COLORARG1] = D3DTA_DIFFUSE;
  f.ts[D3DTSS_ALPHAARG1] = g.ts[D3DTSS_ALPHAARG1] = D3DTA_DIFFUSE;
  g.ts[D3DTSS_TEXCOORDINDEX] = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
  EXPECT_EQ(f.Key(), g.Key());
  // Alpha function without alpha test, point states without points.
  State h, i;
  i.rs[D3DRS_ALPHAFUNC] = D3DCMP_NEVER;
  i.rs[D3DRS_POINTSPRITEENABLE] = 1;
  i.rs[D3DRS_POINTSCALEENABLE] = 1;
  EXPECT_EQ(h.Key(), i.Key());
  i.primitive = D3DPT_POINTLIST;
  EXPECT_TRUE(i.Key().pointSprite);
  EXPECT_TRUE(i.Key().pointScale);
}

// Bit n of the mask stands for argument n. SELECTARG1 gives 2 (argument 1 only), MODULATE gives 6
// (arguments 1 and 2), LERP gives 7 (all three), and an unknown op such as 99 gives 0.
TEST(GlStateKey, ArgumentMasksFollowTheOperations) {
  EXPECT_EQ(TextureOpArgMask(D3DTOP_DISABLE), 0u);
  EXPECT_EQ(TextureOpArgMask(D3DTOP_SELECTARG1), 2u);
  EXPECT_EQ(TextureOpArgMask(D3DTOP_SELECTARG2), 4u);
  EXPECT_EQ(TextureOpArgMask(D3DTOP_MODULATE), 6u);
  EXPECT_EQ(TextureOpArgMask(D3DTOP_LERP), 7u);
  EXPECT_EQ(TextureOpArgMask(99), 0u);
}

TEST(GlStateKey, EngineStateChangesBetweenDrawsUseFewKeys) {
  // The render pass flips blend, fog and z states per entry; only what
  // changes the shader makes a new key.
  std::unordered_set<FfpKey, FfpKeyHash> keys;
  // The loops build 13 × 5 = 65 states, with depth enable cycling through 0, 1 and 2 as src % 3.
  // All 65 must collapse into one key.
  for (DWORD src = 1; src <= 13; ++src)
    for (DWORD op = 1; op <= 5; ++op) {
      State s;
      s.rs[D3DRS_SRCBLEND] = src;
      s.rs[D3DRS_BLENDOP] = op;
      s.rs[D3DRS_ZENABLE] = src % 3;
      keys.insert(s.Key());
    }
  EXPECT_EQ(keys.size(), 1u);
}

}  // namespace
}  // namespace rv3::gfx::gl
