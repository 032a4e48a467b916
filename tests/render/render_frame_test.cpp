// RenderFrame as the device calls it makes: the drawing gate, state clamps,
// fog and alpha test, the render-to-texture sequence, clears and viewport,
// overlays with their blend wrapping, shells, object, particles, copies, the
// back-buffer effect and the frame overlay, and the fatal messages.
#include "render/render_frame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <set>

#include "core/errors.h"
#include "geometry/vertex_formats.h"
#include "render/back_buffer_fx.h"
#include "support/recording_engine.h"

namespace rv3 {
namespace {

using gfx::recording::Call;
using testing::ArgsOf;
using testing::RecordingEngine;

// A quiet entry: opaque object drawn as a strip, nothing else switched on.
TScene1Frame QuietFrame() {
  // Zeroing every byte first leaves each field not set below at 0, so fog, alpha test, shells,
  // particles, copies, overlays, render-to-texture and the back-buffer effect all start switched
  // off.
  TScene1Frame f;
  std::memset(&f, 0, sizeof f);
  // The frame draws only while the running time lies from 1000 to 5000 inclusive.
  f.WindowStart = 1000;
  f.WindowEnd = 5000;
  f.SceneTime = 1500;
  f.ShapeParam1 = f.ShapeParam2 = f.ShapeParam3 = 1;
  f.ClearTarget = 1;
  f.ObjectVisible = 1;
  f.ObjectPrimitiveType = gfx::D3DPT_TRIANGLESTRIP;
  f.ShellPrimitiveType = gfx::D3DPT_LINESTRIP;
  f.FillMode = gfx::D3DFILL_SOLID;
  f.ShadeMode = gfx::D3DSHADE_GOURAUD;
  f.BlendOp = 1;
  f.SrcBlend = 5;
  f.DestBlend = 6;
  f.TexCoordMode = 1;
  f.ScreenCopyMode = 6;
  return f;
}

class RenderFrameTest : public ::testing::Test {
 protected:
  // 2000 lies inside the quiet frame's window, so every test that keeps this clock draws its
  // frame.
  RenderFrameTest() { engine.Clock.runningTime = 2000; }

  // SetRenderState calls as (state, value), in order.
  std::vector<std::pair<uint32_t, uint32_t>> States() const {
    // Arguments are recorded as doubles; casting them back to 32 bits gives the state number and
    // its raw value, which for float states is the bit pattern.
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Call& c : engine.rec->CallsNamed("SetRenderState"))
      out.emplace_back(static_cast<uint32_t>(c.args[0]), static_cast<uint32_t>(c.args[1]));
    return out;
  }
  std::vector<uint32_t> ValuesOf(gfx::D3DRENDERSTATETYPE state) const {
    std::vector<uint32_t> out;
    for (auto [s, v] : States())
      if (s == state) out.push_back(v);
    return out;
  }
  // The names of the calls that shape the frame, in order.
  std::vector<std::string> Outline() const {
    // State, transform and texture calls are left out, so an outline changes only when a clear,
    // scene, draw, target, viewport, sprite or lock moves.
    static const std::set<std::string> kept = {
        "Clear",         "BeginScene",       "EndScene",          "DrawPrimitive",
        "Sprite.Draw",   "SetRenderTarget",  "CreateTexture",     "SetViewport",
        "GetBackBuffer", "Surface.LockRect", "Surface.UnlockRect"};
    std::vector<std::string> out;
    for (const std::string& n : engine.rec->Names())
      if (kept.count(n)) out.push_back(n);
    return out;
  }
  size_t IndexOf(const std::string& name, size_t from = 0) const {
    const auto& calls = engine.rec->Calls();
    for (size_t i = from; i < calls.size(); ++i)
      if (calls[i].name == name) return i;
    // A missing name gives calls.size(), one past the last index, so it orders after every call
    // that was made.
    return calls.size();
  }

  RecordingEngine engine;
};

TEST_F(RenderFrameTest, DrawsOnlyInsideItsTimeWindowBothEndsIncluded) {
  TScene1Frame f = QuietFrame();
  // 999 and 5001 lie one millisecond outside the window, and not even a Clear or BeginScene is
  // recorded.
  for (uint32_t t : {999u, 5001u}) {
    engine.Clock.runningTime = t;
    RenderFrame(engine.ctx(), f);
    EXPECT_TRUE(engine.rec->Calls().empty()) << t;
  }
  for (uint32_t t : {1000u, 5000u}) {
    // Each end of the window is counted on its own frame, and each draws exactly one scene.
    engine.rec->ClearCalls();
    engine.Clock.runningTime = t;
    RenderFrame(engine.ctx(), f);
    EXPECT_EQ(engine.rec->Count("BeginScene"), 1u) << t;
    EXPECT_EQ(engine.rec->Count("EndScene"), 1u) << t;
  }
}

TEST_F(RenderFrameTest, StatesInOrderWithTheirClamps) {
  TScene1Frame f = QuietFrame();
  // Worked clamps: ZEnable 2 passes unchanged, BlendOp 0 is raised to 1, SrcBlend 200 is cut to 13
  // and DestBlend 13 to 12. The source blend is kept within 1 to 13 and the destination within 1
  // to 12.
  f.ZEnable = 2;
  f.SpecularEnable = 1;
  f.LightingEnable = 1;
  f.BlendOp = 0;
  f.SrcBlend = 200;
  f.DestBlend = 13;
  RenderFrame(engine.ctx(), f);
  auto states = States();
  ASSERT_GE(states.size(), 10u);
  using P = std::pair<uint32_t, uint32_t>;
  // The first ten states come in this order. With fog and alpha test off, only their enable
  // switches are sent, as 0.
  EXPECT_EQ(std::vector<P>(states.begin(), states.begin() + 10),
            (std::vector<P>{{gfx::D3DRS_ZENABLE, 2},
                            {gfx::D3DRS_SPECULARENABLE, 1},
                            {gfx::D3DRS_LIGHTING, 1},
                            {gfx::D3DRS_FILLMODE, 3},
                            {gfx::D3DRS_SHADEMODE, 2},
                            {gfx::D3DRS_BLENDOP, 1},
                            {gfx::D3DRS_SRCBLEND, 13},
                            {gfx::D3DRS_DESTBLEND, 12},
                            {gfx::D3DRS_FOGENABLE, 0},
                            {gfx::D3DRS_ALPHATESTENABLE, 0}}));
  engine.rec->ClearCalls();
  // The other ends of the ranges: BlendOp 9 is held at 5, and a zero source or destination blend
  // is raised to 1.
  f.BlendOp = 9;
  f.SrcBlend = 0;
  f.DestBlend = 0;
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(ValuesOf(gfx::D3DRS_BLENDOP).front(), 5u);
  EXPECT_EQ(ValuesOf(gfx::D3DRS_SRCBLEND).front(), 1u);
  EXPECT_EQ(ValuesOf(gfx::D3DRS_DESTBLEND).front(), 1u);
}

TEST_F(RenderFrameTest, FogAndAlphaTestDetailsOnlyWhenSwitchedOn) {
  TScene1Frame f = QuietFrame();
  f.FogEnable = 1;
  f.FogTableMode = 3;
  f.FogVertexMode = 1;
  f.RangeFogEnable = 1;
  f.FogStart = 1.5f;
  f.FogEnd = 20.25f;
  // The fog colour is packed with full alpha: 10, 20 and 30 become 0x0A, 0x14 and 0x1E, giving
  // 0xFF0A141E.
  f.FogRed = 10;
  f.FogGreen = 20;
  f.FogBlue = 30;
  f.FogDensity = 0.125f;
  f.AlphaTestEnable = 1;
  f.AlphaRef = 77;
  f.AlphaFunc = 5;
  RenderFrame(engine.ctx(), f);
  auto states = States();
  ASSERT_GE(states.size(), 19u);
  using P = std::pair<uint32_t, uint32_t>;
  // States 0 to 7 are the fixed ones checked above. Fog's six details follow its enable, and the
  // alpha reference and function follow the alpha-test enable.
  EXPECT_EQ(std::vector<P>(states.begin() + 8, states.begin() + 19),
            (std::vector<P>{{gfx::D3DRS_FOGENABLE, 1},
                            {gfx::D3DRS_FOGTABLEMODE, 3},
                            {gfx::D3DRS_FOGVERTEXMODE, 1},
                            {gfx::D3DRS_RANGEFOGENABLE, 1},
                            {gfx::D3DRS_FOGSTART, std::bit_cast<uint32_t>(1.5f)},
                            {gfx::D3DRS_FOGEND, std::bit_cast<uint32_t>(20.25f)},
                            {gfx::D3DRS_FOGCOLOR, 0xFF0A141Eu},
                            {gfx::D3DRS_FOGDENSITY, std::bit_cast<uint32_t>(0.125f)},
                            {gfx::D3DRS_ALPHATESTENABLE, 1},
                            {gfx::D3DRS_ALPHAREF, 77},
                            {gfx::D3DRS_ALPHAFUNC, 5}}));
  engine.rec->ClearCalls();
  // A quiet frame has both switched off, so neither detail is sent at all.
  RenderFrame(engine.ctx(), QuietFrame());
  EXPECT_TRUE(ValuesOf(gfx::D3DRS_FOGTABLEMODE).empty());
  EXPECT_TRUE(ValuesOf(gfx::D3DRS_ALPHAREF).empty());
}

TEST_F(RenderFrameTest, ClearsAndTheLetterboxPreClear) {
  // With cinema borders on, a first clear of the target alone (flags 1) paints the buffer opaque
  // black. The entry's own clear follows with flags 3, target and z-buffer, in colour 0xFF010203
  // from red 1, green 2 and blue 3.
  TScene1Frame f = QuietFrame();
  f.CinemaBorders = 1;
  f.ClearTarget = 1;
  f.ClearZBuffer = 1;
  f.ClearRed = 1;
  f.ClearGreen = 2;
  f.ClearBlue = 3;
  RenderFrame(engine.ctx(), f);
  auto clears = ArgsOf(*engine.rec, "Clear");
  ASSERT_EQ(clears.size(), 2u);
  // Clear arguments are rect count 0, flags, colour, depth 1 and stencil 0.
  EXPECT_EQ(clears[0], (std::vector<double>{0, 1, 0xFF000000u, 1, 0}));
  EXPECT_EQ(clears[1], (std::vector<double>{0, 3, 0xFF010203u, 1, 0}));
  engine.rec->ClearCalls();
  f.CinemaBorders = 0;
  f.ClearTarget = 0;
  f.ClearZBuffer = 0;
  RenderFrame(engine.ctx(), f);
  clears = ArgsOf(*engine.rec, "Clear");
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0][1], 0);  // both off: the entry draws over what is there
  engine.rec->ClearCalls();
  f.ClearTarget = 3;  // a static switch passes its value on: 3 x TARGET = TARGET | ZBUFFER
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(ArgsOf(*engine.rec, "Clear")[0][1], 3);
}

TEST_F(RenderFrameTest, TextureCoordinateModesAreLimited) {
  // Worked modes: 0 and 1 give index 0, 2 gives 0x10000, 3 gives 0x20000, and 4 or 7 are held at
  // 0x30000. That is the mode minus one, moved into the upper 16 bits and kept between 0 and 3.
  const std::pair<uint8_t, uint32_t> cases[] = {{0, 0},       {1, 0},       {2, 0x10000},
                                                {3, 0x20000}, {4, 0x30000}, {7, 0x30000}};
  for (auto [mode, value] : cases) {
    engine.rec->ClearCalls();
    TScene1Frame f = QuietFrame();
    f.TexCoordMode = mode;
    RenderFrame(engine.ctx(), f);
    auto tss = ArgsOf(*engine.rec, "SetTextureStageState");
    // A quiet frame sets exactly one texture-stage state.
    ASSERT_EQ(tss.size(), 1u);
    EXPECT_EQ(tss[0], (std::vector<double>{0, gfx::D3DTSS_TEXCOORDINDEX, static_cast<double>(value)}))
        << int(mode);
  }
}

TEST_F(RenderFrameTest, CameraAndLightBeforeTheTextureCoordinates) {
  RenderFrame(engine.ctx(), QuietFrame());
  const size_t begin = IndexOf("BeginScene"), stream = IndexOf("SetStreamSource"),
               light = IndexOf("SetLight"), tss = IndexOf("SetTextureStageState");
  EXPECT_LT(begin, stream);
  EXPECT_LT(IndexOf("SetTransform"), light);
  EXPECT_LT(light, tss);
  EXPECT_EQ(engine.rec->Count("LightEnable"), 0u);  // light 0 is kept but never switched on
  auto lightArgs = ArgsOf(*engine.rec, "SetLight")[0];
  EXPECT_EQ(lightArgs[1], gfx::D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(static_cast<float>(lightArgs[12]), static_cast<float>(0.1 * std::cos(1.5)));
  // Stream 0 reads the main vertex buffer with 40 bytes per vertex.
  EXPECT_EQ(
      ArgsOf(*engine.rec, "SetStreamSource")[0],
      (std::vector<double>{0, static_cast<double>(engine.Id(engine.Device.MainVertexBuffer.Get())), 40}));
  EXPECT_EQ(ArgsOf(*engine.rec, "SetVertexShader")[0], (std::vector<double>{0x1D2}));
}

TEST_F(RenderFrameTest, ShellsThenTheTexturedObjectAtScaleOne) {
  TScene1Frame f = QuietFrame();
  // Worked scales: shell i of 3 is drawn at i + 0.5, giving 1.5, 2.5 and 3.5, each as a line strip
  // of 209 primitives. The object then draws at scale 1 as a triangle strip of the same 209.
  f.ShellCount = 3;
  f.ShellScaleOffset = 0.5f;
  f.ObjectTexture = 2;
  RenderFrame(engine.ctx(), f);
  auto draws = ArgsOf(*engine.rec, "DrawPrimitive");
  ASSERT_EQ(draws.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(draws[i], (std::vector<double>{gfx::D3DPT_LINESTRIP, 0, 209}));
  EXPECT_EQ(draws[3], (std::vector<double>{gfx::D3DPT_TRIANGLESTRIP, 0, 209}));
  std::vector<double> worldScales;
  // Only world transforms are kept, and their second recorded argument is compared as the scale.
  for (const Call& c : engine.rec->CallsNamed("SetTransform"))
    if (c.args[0] == double(gfx::D3DTS_WORLD)) worldScales.push_back(c.args[1]);
  EXPECT_EQ(worldScales, (std::vector<double>{1.5, 2.5, 3.5, 1}));
  auto textures = ArgsOf(*engine.rec, "SetTexture");
  ASSERT_EQ(textures.size(), 2u);  // before the object and again before the moving copies
  for (const auto& t : textures) EXPECT_EQ(t[1], engine.Id(engine.Device.Textures[2].Get()));
  // The third shell draw comes before the first SetTexture, so the shells are drawn before the
  // object's texture is bound.
  EXPECT_LT(IndexOf("DrawPrimitive", IndexOf("DrawPrimitive", IndexOf("DrawPrimitive") + 1) + 1),
            IndexOf("SetTexture"));
}

TEST_F(RenderFrameTest, ObjectTextureEqualToTheCountBindsTextureZero) {
  TScene1Frame f = QuietFrame();
  // Index 3 with three textures loaded lies one past the last, and both bindings fall back to
  // texture 0.
  f.ObjectTexture = 3;  // three textures loaded
  RenderFrame(engine.ctx(), f);
  for (const auto& t : ArgsOf(*engine.rec, "SetTexture"))
    EXPECT_EQ(t[1], engine.Id(engine.Device.Textures[0].Get()));
}

TEST_F(RenderFrameTest, ListTypesDrawOnlyWhatTheVerticesHold) {
  // A list spends two vertices per line and three per triangle. From the vertices behind the
  // strips' 209 primitives, the shell's line list gets 105 primitives and the object's triangle
  // list 70, each rounded down.
  TScene1Frame f = QuietFrame();
  f.ObjectPrimitiveType = gfx::D3DPT_TRIANGLELIST;
  f.ShellPrimitiveType = gfx::D3DPT_LINELIST;
  f.ShellCount = 1;
  RenderFrame(engine.ctx(), f);
  auto draws = engine.rec->CallsNamed("DrawPrimitive");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].args[2], 105);
  EXPECT_EQ(draws[1].args[2], 70);
  // The recording device accepts every draw.
  for (const Call& d : draws) EXPECT_EQ(d.result, gfx::D3D_OK);
}

TEST_F(RenderFrameTest, InvisibleObjectStillGetsParticlesAndCopies) {
  // Hiding the object also drops its four shells. The five draws are one point list per particle
  // layer and one 52-primitive triangle strip per copy.
  TScene1Frame f = QuietFrame();
  f.ObjectVisible = 0;
  f.ShellCount = 4;
  f.ParticleLayerCount = 2;
  f.CopyCount = 3;
  f.CopyMotion = 1;
  f.ObjectTexture = 1;
  f.ParticleTexture = 2;
  RenderFrame(engine.ctx(), f);
  auto draws = ArgsOf(*engine.rec, "DrawPrimitive");
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0][0], gfx::D3DPT_POINTLIST);
  EXPECT_EQ(draws[1][0], gfx::D3DPT_POINTLIST);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(draws[i], (std::vector<double>{gfx::D3DPT_TRIANGLESTRIP, 0, 52}));
  auto textures = ArgsOf(*engine.rec, "SetTexture");
  // particles: none, particle texture, none; then the object texture for the copies
  ASSERT_EQ(textures.size(), 4u);
  EXPECT_EQ(textures[1][1], engine.Id(engine.Device.Textures[2].Get()));
  EXPECT_EQ(textures[3][1], engine.Id(engine.Device.Textures[1].Get()));
  // depth writes come back on after the particles
  EXPECT_EQ(engine.RecDevice().State().renderStates[gfx::D3DRS_ZWRITEENABLE], 1u);
}

TEST_F(RenderFrameTest, ObjectTextureThatCannotBeBoundStopsTheDemo) {
  // A failing SetTexture makes RenderFrame report a stop through the sink and throw FatalStopped,
  // and exactly one message is recorded.
  engine.rec->FailCall("SetTexture", 1);
  EXPECT_THROW(RenderFrame(engine.ctx(), QuietFrame()), FatalStopped);
  ASSERT_EQ(engine.Sink.stops.size(), 1u);
  EXPECT_EQ(engine.Sink.stops[0], "texture draw fuckup!");
}

TEST_F(RenderFrameTest, SecondObjectTextureBindingFailureAlsoStops) {
  // With the object hidden, only the binding before the copies is made, and its failure stops the
  // demo the same way.
  TScene1Frame f = QuietFrame();
  f.ObjectVisible = 0;
  engine.rec->FailCall("SetTexture", 1);
  EXPECT_THROW(RenderFrame(engine.ctx(), f), FatalStopped);
  EXPECT_EQ(engine.Sink.stops.at(0), "texture draw fuckup!");
}

TEST_F(RenderFrameTest, OverlaysAreWrappedInPlainBlendStatesWhenAsked) {
  // Overlay 1 asks for plain blending and overlay 2 does not. The frame's own BlendOp 3, with fog
  // and alpha test on, makes the wrapping visible.
  TScene1Frame f = QuietFrame();
  f.Overlay1Alpha = 255;
  f.Overlay1PlainBlend = 1;
  f.Overlay1Texture = 1;
  f.Overlay2Enable = 1;
  f.Overlay2Alpha = 200;
  f.Overlay2Texture = 2;
  f.BlendOp = 3;
  f.FogEnable = 1;
  f.AlphaTestEnable = 1;
  RenderFrame(engine.ctx(), f);
  const auto& calls = engine.rec->Calls();
  const size_t draw1 = IndexOf("Sprite.Begin");
  // PlainBlendStates right before overlay 1, RestoreBlendStates right after it
  ASSERT_GE(draw1, 3u);
  auto state = [&](size_t i) { return std::make_pair(calls[i].args[0], calls[i].args[1]); };
  auto Pair = [](double a, double b) { return std::make_pair(a, b); };
  // Plain states are BlendOp 1 with fog and alpha test off. After the sprite ends, the frame's
  // values 3, 1 and 1 are sent back in the same order.
  EXPECT_EQ(state(draw1 - 3), Pair(gfx::D3DRS_BLENDOP, 1));
  EXPECT_EQ(state(draw1 - 2), Pair(gfx::D3DRS_FOGENABLE, 0));
  EXPECT_EQ(state(draw1 - 1), Pair(gfx::D3DRS_ALPHATESTENABLE, 0));
  // The call after Sprite.Begin is the sprite draw, and its first argument is overlay 1's texture.
  EXPECT_EQ(calls[draw1 + 1].args[0], engine.Id(engine.Device.Textures[1].Get()));
  const size_t end1 = IndexOf("Sprite.End");
  EXPECT_EQ(state(end1 + 1), Pair(gfx::D3DRS_BLENDOP, 3));
  EXPECT_EQ(state(end1 + 2), Pair(gfx::D3DRS_FOGENABLE, 1));
  EXPECT_EQ(state(end1 + 3), Pair(gfx::D3DRS_ALPHATESTENABLE, 1));
  // overlay 2 after the object, without wrapping
  const size_t draw2 = IndexOf("Sprite.Begin", end1 + 1);
  EXPECT_EQ(calls[draw2 - 1].name, "SetTexture");
  EXPECT_EQ(calls[draw2 + 1].args[0], engine.Id(engine.Device.Textures[2].Get()));
  // Begin, draw, end, then EndScene: overlay 2 is the last thing drawn in the scene.
  EXPECT_EQ(calls[draw2 + 3].name, "EndScene");
}

TEST_F(RenderFrameTest, RenderToTextureSequenceAndViewportRule) {
  TScene1Frame f = QuietFrame();
  f.RenderToTexture = 1;
  // RenderTextureSize 8 gives a 256 x 128 target, half as high as wide.
  f.RenderTextureSize = 8;
  f.CinemaBorders = 1;
  f.TextureOnObject = 1;
  const uint64_t oldTarget = engine.Id(engine.Device.R2TTexture.Get());
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(engine.Screen.R2TCurrentWidth, 256);
  EXPECT_EQ(engine.Screen.R2TCurrentHeight, 128);
  const auto& calls = engine.rec->Calls();
  const size_t create = IndexOf("CreateTexture");
  ASSERT_LT(create, calls.size());
  EXPECT_EQ(calls[create].args,
            (std::vector<double>{256, 128, 0, gfx::D3DUSAGE_RENDERTARGET, gfx::D3DFMT_X8R8G8B8,
                                 gfx::D3DPOOL_DEFAULT,
                                 static_cast<double>(engine.Id(engine.Device.R2TTexture.Get()))}));
  // The target is created anew, so its id differs from the one made at engine set-up.
  EXPECT_NE(engine.Id(engine.Device.R2TTexture.Get()), oldTarget);
  // The current target is fetched before the switch. The new texture's top surface then becomes
  // the target, with 0 for the depth surface.
  EXPECT_EQ(calls[create + 1].name, "GetRenderTarget");
  EXPECT_EQ(calls[create + 2].name, "Texture.GetSurfaceLevel");
  EXPECT_EQ(calls[create + 3].name, "SetRenderTarget");
  EXPECT_EQ(calls[create + 3].args,
            (std::vector<double>{static_cast<double>(engine.Id(engine.Device.R2TSurface.Get())), 0}));
  // One BeginScene spans both targets. The object is drawn into the texture, then the back buffer
  // is restored, cleared and narrowed to the picture, and receives the sprites and the textured
  // object.
  EXPECT_EQ(Outline(), (std::vector<std::string>{"CreateTexture", "SetRenderTarget", "Clear", "Clear",
                                                 "BeginScene", "DrawPrimitive", "SetRenderTarget", "Clear",
                                                 "SetViewport", "Sprite.Draw", "Sprite.Draw", "Sprite.Draw",
                                                 "Sprite.Draw", "Sprite.Draw", "DrawPrimitive", "EndScene"}));
  auto targets = ArgsOf(*engine.rec, "SetRenderTarget");
  EXPECT_EQ(targets[1],
            (std::vector<double>{static_cast<double>(engine.Id(engine.RecDevice().BackBuffer())), 0}));
  auto viewport = ArgsOf(*engine.rec, "SetViewport")[0];
  // Viewport 0, 60, 640, 360 covers the rows between the bars: 480 - 2 x 60 = 360.
  EXPECT_EQ(viewport, (std::vector<double>{0, 60, 640, 360, 0, 1}));
  EXPECT_EQ(engine.RecDevice().State().viewport.Y, 60u);
  // the rendered picture on the object: bound, drawn, unbound, then bound for the copies
  auto textures = ArgsOf(*engine.rec, "SetTexture");
  const double r2t = engine.Id(engine.Device.R2TTexture.Get());
  ASSERT_GE(textures.size(), 4u);
  EXPECT_EQ(textures[textures.size() - 4][1], r2t);
  EXPECT_EQ(textures[textures.size() - 3][1], r2t);
  EXPECT_EQ(textures[textures.size() - 2][1], 0);
  EXPECT_EQ(textures[textures.size() - 1][1], r2t);
}

TEST_F(RenderFrameTest, WithoutCinemaBordersTheViewportStaysOnTheWholeBackBuffer) {
  TScene1Frame f = QuietFrame();
  f.RenderToTexture = 1;
  // The viewport is narrowed to the picture before the frame. Returning to the back buffer leaves
  // it on the whole 480-row surface, and with borders off no SetViewport narrows it again.
  engine.RecDevice().SetViewport(&engine.Screen.DefaultViewport);
  engine.rec->ClearCalls();
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(engine.rec->Count("SetViewport"), 0u);
  EXPECT_EQ(engine.RecDevice().State().viewport.Height, 480u);
}

TEST_F(RenderFrameTest, RenderTextureSizes) {
  // Worked sizes: 2 and 3 give 8, 4 gives 16, 8 gives 256 and 9 gives 512, doubling per step. 10
  // and 20 stay at 512, and 0 also gives 512.
  const std::pair<uint8_t, uint16_t> cases[] = {{0, 512}, {2, 8},    {3, 8},   {4, 16},
                                                {9, 512}, {10, 512}, {20, 512}};
  for (auto [size, width] : cases) {
    TScene1Frame f = QuietFrame();
    f.RenderToTexture = 1;
    f.RenderTextureSize = size;
    RenderFrame(engine.ctx(), f);
    EXPECT_EQ(engine.Screen.R2TCurrentWidth, width) << int(size);
    EXPECT_EQ(engine.Screen.R2TCurrentHeight, width / 2) << int(size);
  }
  EXPECT_EQ(engine.rec->Count("CreateTexture"), 7u);  // created anew for every drawn entry
}

TEST_F(RenderFrameTest, RenderTargetThatCannotBeCreatedStopsTheDemo) {
  TScene1Frame f = QuietFrame();
  f.RenderToTexture = 1;
  engine.rec->FailCall("CreateTexture");
  EXPECT_THROW(RenderFrame(engine.ctx(), f), FatalStopped);
  EXPECT_EQ(engine.Sink.stops.at(0), "texture init error: cannot re-create r2t texture");
}

TEST_F(RenderFrameTest, SecondPassLayersFollowTheirSwitches) {
  // The first pass draws the particle layer and the one copy into the texture. On screen only the
  // copy is drawn again, followed by overlay 2 as one sprite, and there is no letterbox pre-clear
  // since CinemaBorders stays 0.
  TScene1Frame f = QuietFrame();
  f.RenderToTexture = 1;
  f.ObjectVisible = 0;
  f.ParticleLayerCount = 1;
  f.CopyCount = 1;
  f.CopyMotion = 3;
  f.ParticlesOnScreen = 2;  // only the lowest bit counts: off
  f.CopiesOnScreen = 3;     // on
  f.Overlay2OnScreen = 1;   // drawn although overlay 2 is not enabled
  f.Overlay2Alpha = 50;
  f.Overlay2PlainBlend = 1;
  f.ScreenCopyMode = 1;
  f.ScreenCopyCount = 0;  // no screen copies
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(Outline(), (std::vector<std::string>{"CreateTexture", "SetRenderTarget", "Clear", "BeginScene",
                                                 "DrawPrimitive", "DrawPrimitive", "SetRenderTarget", "Clear",
                                                 "DrawPrimitive", "Sprite.Draw", "EndScene"}));
  EXPECT_EQ(ValuesOf(gfx::D3DRS_BLENDOP), (std::vector<uint32_t>{1, 1, 1}));  // set, plain, restored
}

TEST_F(RenderFrameTest, BackBufferEffectAfterEndSceneThenOverlayTwoAndTheFrameOverlay) {
  TScene1Frame f = QuietFrame();
  // Mode 2 runs over the picture rows with value 0x40. Overlay 2 moves after the effect, and the
  // frame overlay is drawn last at alpha 99.
  f.BbfxMode = 2;
  f.BbfxSpan = 100;
  f.BbfxValue = 0x40;
  f.BbfxInterval = 1;
  f.Overlay2AfterBbfx = 1;
  f.Overlay2Alpha = 255;
  f.FrameOverlay = 1;
  f.FrameOverlayAlpha = 99;
  f.FrameOverlayTexture = 2;
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(Outline(), (std::vector<std::string>{"Clear", "BeginScene", "DrawPrimitive", "EndScene",
                                                 "GetBackBuffer", "Surface.LockRect", "Surface.UnlockRect",
                                                 "Sprite.Draw", "Sprite.Draw"}));
  auto lock = ArgsOf(*engine.rec, "Surface.LockRect")[0];
  // The lock covers x 0 to 640 and y 60 to 420, the picture without its bars.
  EXPECT_EQ(lock, (std::vector<double>{1, 0, 60, 640, 420, 0}));
  std::vector<uint8_t> pixels = gfx::recording::SurfaceContents(engine.RecDevice().BackBuffer());
  // Each X8R8G8B8 pixel takes four bytes. Row 59 is the top bar, row 60 the first picture row, and
  // byte 640 x 4 x 420 - 1 the last byte of row 419.
  EXPECT_EQ(pixels[640 * 4 * 59], 0);  // the top bar is left alone
  EXPECT_EQ(pixels[640 * 4 * 60], 0x40);
  EXPECT_EQ(pixels[640 * 4 * 420 - 1], 0x40);
  EXPECT_EQ(pixels[640 * 4 * 420], 0);
  // the frame overlay: plain states, then an unmoving full picture
  auto states = States();
  ASSERT_GE(states.size(), 3u);
  using P = std::pair<uint32_t, uint32_t>;
  // The frame overlay's plain states come last of all, in fog, alpha test, blend op order, unlike
  // the order used around overlay 1.
  EXPECT_EQ(
      std::vector<P>(states.end() - 3, states.end()),
      (std::vector<P>{{gfx::D3DRS_FOGENABLE, 0}, {gfx::D3DRS_ALPHATESTENABLE, 0}, {gfx::D3DRS_BLENDOP, 1}}));
  auto last = engine.rec->CallsNamed("Sprite.Draw").back().args;
  EXPECT_EQ(last[0], engine.Id(engine.Device.Textures[2].Get()));
  // The tint is alpha 99 over white.
  EXPECT_EQ(last[16], ColorARGB(99, 255, 255, 255));
  EXPECT_EQ(last[15], 60);
}

TEST_F(RenderFrameTest, UncheckedBbfxSkipsTheEffectAndTheOverlayAfterIt) {
  // With the effect switched off at the engine, the frame's mode 2 is ignored, and overlay 2,
  // placed after the effect, is skipped with it.
  engine.BbfxEnabled = false;
  TScene1Frame f = QuietFrame();
  f.BbfxMode = 2;
  f.Overlay2AfterBbfx = 1;
  f.Overlay2Alpha = 255;
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(engine.rec->Count("GetBackBuffer"), 0u);
  EXPECT_EQ(engine.rec->Count("Sprite.Draw"), 0u);
}

TEST_F(RenderFrameTest, BbfxRangeErrorBeforeAnythingIsLocked) {
  // Mode 1 with a negative span throws RangeError after EndScene but before the back buffer is
  // fetched, so no surface is left locked.
  TScene1Frame f = QuietFrame();
  f.BbfxMode = 1;
  f.BbfxSpan = -5;
  EXPECT_THROW(RenderFrame(engine.ctx(), f), RangeError);
  EXPECT_EQ(engine.rec->Count("GetBackBuffer"), 0u);
  EXPECT_EQ(engine.rec->Count("EndScene"), 1u);
}

TEST_F(RenderFrameTest, BbfxModeZeroLocksNothingAndUnknownModesLockAndUnlock) {
  TScene1Frame f = QuietFrame();
  f.BbfxSpan = -5;  // not even looked at for mode 0
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(engine.rec->Count("GetBackBuffer"), 0u);
  f.BbfxMode = 9;
  f.BbfxSpan = 3;
  // A mode with no effect still locks and unlocks once and leaves every byte as it was.
  std::vector<uint8_t> before = gfx::recording::SurfaceContents(engine.RecDevice().BackBuffer());
  BackBufferFx(engine.ctx(), 9, 0, 3, 3);
  EXPECT_EQ(engine.rec->Count("Surface.LockRect"), 1u);
  EXPECT_EQ(engine.rec->Count("Surface.UnlockRect"), 1u);
  EXPECT_TRUE(gfx::recording::SurfaceContents(engine.RecDevice().BackBuffer()) == before);
}

TEST_F(RenderFrameTest, BbfxFatalMessages) {
  // Each failure point has its own stop message: fetching the back buffer here, locking it in the
  // next test.
  engine.rec->FailCall("GetBackBuffer");
  EXPECT_THROW(BackBufferFx(engine.ctx(), 1, 1, 1, 1), FatalStopped);
  EXPECT_EQ(engine.Sink.stops.at(0), "cannot get backbuffer!");
}

TEST_F(RenderFrameTest, BbfxLockFailure) {
  engine.rec->FailCall("Surface.LockRect");
  EXPECT_THROW(BackBufferFx(engine.ctx(), 1, 1, 1, 1), FatalStopped);
  EXPECT_EQ(engine.Sink.stops.at(0), "Cannot lock backbuffer!");
}

TEST(BackBufferFxDevice, SixteenBitBackBufferIsWalkedInTwoBytePixels) {
  RecordingEngine engine{{640, 480, 60, gfx::D3DFMT_R5G6B5, 1}};
  BackBufferFx(engine.ctx(), 2, 1, 100, 0x11);  // bars over every whole row of the picture
  std::vector<uint8_t> pixels = gfx::recording::SurfaceContents(engine.RecDevice().BackBuffer());
  // 640 x 480 pixels take two bytes each. Rows 60 to 419 are filled with 0x11, and the bars stay
  // 0.
  ASSERT_EQ(pixels.size(), 640u * 480 * 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const size_t row = i / (640 * 2);
    ASSERT_EQ(pixels[i], row >= 60 && row < 420 ? 0x11 : 0) << "byte " << i;
  }
}

TEST_F(RenderFrameTest, GeometryIsRebuiltFromTheShapeFields) {
  TScene1Frame f = QuietFrame();
  // Shape kind 5 with parameter 2 differs from the set-up shape, so the frame rebuilds its
  // geometry and keeps the arguments it used.
  f.ShapeKind = 5;
  f.ShapeBoxMode = 0;
  f.ShapeParam1 = 2;
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(engine.Device.LastGeometryArgs.ShapeKind, 5);
  EXPECT_EQ(engine.Device.LastGeometryArgs.P1, 2);
  // The rebuild creates two vertex buffers.
  EXPECT_EQ(engine.rec->Count("CreateVertexBuffer"), 2u);
  engine.rec->ClearCalls();
  RenderFrame(engine.ctx(), f);
  EXPECT_EQ(engine.rec->Count("CreateVertexBuffer"), 0u);  // nothing changed
}

}  // namespace
}  // namespace rv3
