// Device basics of the OpenGL backend: adapters, caps, defaults, clears,
// back-buffer locking, viewports, primitive counts and render targets.
#include "platform/gfx/gl/gl_device.h"

#include <gtest/gtest.h>

#include "support/gl_device_fixture.h"
#include "support/present_parameters.h"

namespace rv3::gfx::gltest {
namespace {

using ::testing::Values;

// With the offscreen SDL driver there is one adapter per SDL display. Modes come in pairs, each
// size first as X8R8G8B8 and then as R5G6B5, which is why the count is even. An index one past the
// last mode or the last adapter fails.
TEST(GlDirect3D, AdaptersAreDisplaysWithEveryModeInBothFormats) {
  ::rv3::testing::SetEnv("SDL_VIDEODRIVER", "offscreen", false);
  auto d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
  ASSERT_TRUE(d3d);
  ASSERT_EQ(d3d->GetAdapterCount(), static_cast<UINT>(SDL_GetNumVideoDisplays()));
  D3DADAPTER_IDENTIFIER8 id;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
  EXPECT_STREQ(id.Description, SDL_GetDisplayName(0));
  UINT n = d3d->GetAdapterModeCount(0);
  ASSERT_GT(n, 0u);
  ASSERT_EQ(n % 2, 0u);
  for (UINT i = 0; i < n; i += 2) {
    D3DDISPLAYMODE a, b;
    ASSERT_EQ(d3d->EnumAdapterModes(0, i, &a), D3D_OK);
    ASSERT_EQ(d3d->EnumAdapterModes(0, i + 1, &b), D3D_OK);
    EXPECT_GT(a.Width, 0u);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(b.Format, D3DFMT_R5G6B5);
  }
  D3DDISPLAYMODE m;
  EXPECT_NE(d3d->EnumAdapterModes(0, n, &m), D3D_OK);
  EXPECT_NE(d3d->GetAdapterIdentifier(d3d->GetAdapterCount(), 0, &id), D3D_OK);
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &m), D3D_OK);
  SDL_DisplayMode desk;
  SDL_GetDesktopDisplayMode(0, &desk);
  EXPECT_EQ(m.Width, static_cast<UINT>(desk.w));
  EXPECT_TRUE(m.Format == D3DFMT_X8R8G8B8 || m.Format == D3DFMT_R5G6B5);
}

TEST(GlDirect3D, CreateDeviceRefusesAWindowWithoutOpenGL) {
  ::rv3::testing::SetEnv("SDL_VIDEODRIVER", "offscreen", false);
  auto d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
  ASSERT_TRUE(d3d);
  SDL_Window* w = SDL_CreateWindow("plain", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr);
  D3DPRESENT_PARAMETERS pp = testing::PresentParameters({.Width = 16, .Height = 16});
  // A non-null value in the output shows that the failing call wrote null itself, not that it was
  // left untouched.
  IDirect3DDevice8* dev = reinterpret_cast<IDirect3DDevice8*>(1);
  EXPECT_NE(d3d->CreateDevice(0, D3DDEVTYPE_HAL, w, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &dev), D3D_OK);
  EXPECT_EQ(dev, nullptr);
  SDL_DestroyWindow(w);
}

// A device refused hardware vertex processing must leave no object behind and be accepted with
// software vertex processing. Either way, the R5G6B5 back buffer that was asked for is the one
// created.
TEST(GlDirect3D, HardwareFirstThenAnyContext) {
  ::rv3::testing::SetEnv("SDL_VIDEODRIVER", "offscreen", false);
  auto d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
  ASSERT_TRUE(d3d);
  SDL_Window* w = SDL_CreateWindow("hw", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr);
  D3DPRESENT_PARAMETERS pp = testing::PresentParameters({.Width = 16, .Height = 16, .Format = D3DFMT_R5G6B5});
  ComPtr<IDirect3DDevice8> dev;
  HRESULT hw = d3d->CreateDevice(0, D3DDEVTYPE_HAL, w, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, dev.Put());
  if (FAILED(hw)) {
    // A software renderer (as here on Mesa's llvmpipe) is refused for hardware
    // vertex processing and accepted for software vertex processing.
    EXPECT_FALSE(dev);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, w, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, dev.Put()),
              D3D_OK);
  }
  ASSERT_TRUE(dev);
  ComPtr<IDirect3DSurface8> bb;
  ASSERT_EQ(dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put()), D3D_OK);
  D3DSURFACE_DESC desc;
  bb->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(desc.Width, 16u);
  // Formats the back buffer cannot have are refused.
  pp.BackBufferFormat = D3DFMT_A1R5G5B5;
  ComPtr<IDirect3DDevice8> bad;
  EXPECT_NE(d3d->CreateDevice(0, D3DDEVTYPE_HAL, w, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, bad.Put()),
            D3D_OK);
  bb.Reset();
  dev.Reset();
  SDL_DestroyWindow(w);
}

using GlDevice = GlFormatTest;

TEST_P(GlDevice, CapsCoverEverythingTheEngineChecks) {
  D3DCAPS8 caps;
  ASSERT_EQ(dev()->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_GE(caps.MaxActiveLights, 1u);
  EXPECT_GE(caps.MaxSimultaneousTextures, 1u);
  EXPECT_GE(caps.MaxTextureWidth, 1024u);
  EXPECT_GE(caps.MaxTextureHeight, 1024u);
  // Every D3DBLEND value from 1 to 13 must be usable as both source and destination factor.
  for (DWORD n = 1; n <= 13; ++n) {
    EXPECT_TRUE(caps.SrcBlendCaps & D3DPBLENDCAPS_BIT(static_cast<D3DBLEND>(n))) << n;
    EXPECT_TRUE(caps.DestBlendCaps & D3DPBLENDCAPS_BIT(static_cast<D3DBLEND>(n))) << n;
  }
  EXPECT_FALSE(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
  EXPECT_TRUE(caps.TextureCaps & D3DPTEXTURECAPS_ALPHA);
  EXPECT_TRUE(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
  EXPECT_TRUE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP);
  for (DWORD bit :
       {D3DPRASTERCAPS_FOGVERTEX, D3DPRASTERCAPS_FOGTABLE, D3DPRASTERCAPS_FOGRANGE, D3DPRASTERCAPS_ZFOG})
    EXPECT_TRUE(caps.RasterCaps & bit) << bit;
  EXPECT_GE(caps.MaxPointSize, 64.0f);
}

// A second fixture is opened with the same format and the parameterised one is closed, so the
// values read come from a device nobody has set states on.
TEST_P(GlDevice, StartsWithDirect3DDefaults) {
  // A fresh device, without the fixture's neutral states.
  GlDeviceFixture fresh;
  ASSERT_TRUE(fresh.Open(GetParam()));
  gl_.Close();
  IDirect3DDevice8* d = fresh.dev();
  // The fixture changed LIGHTING, CULLMODE, ZENABLE and stage 0; undo by reading a fresh device.
  struct Expect {
    D3DRENDERSTATETYPE s;
    DWORD v;
  };
  const Expect table[] = {
      {D3DRS_ZWRITEENABLE, 1},
      {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
      {D3DRS_FILLMODE, D3DFILL_SOLID},
      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_BLENDOP, D3DBLENDOP_ADD},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
      {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
      {D3DRS_POINTSIZE, F(1.0f)},
      {D3DRS_POINTSCALE_A, F(1.0f)},
      {D3DRS_POINTSCALE_B, F(0.0f)},
      {D3DRS_FOGEND, F(1.0f)},
      {D3DRS_FOGDENSITY, F(1.0f)},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_COLORVERTEX, 1},
      {D3DRS_LOCALVIEWER, 1},
      {D3DRS_ALPHABLENDENABLE, 0},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
      {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
      {D3DRS_COLORWRITEENABLE, 0xF},
  };
  for (const auto& e : table) {
    // Starting from a value no table entry expects means a GetRenderState that writes nothing
    // fails the comparison.
    DWORD v = 0xDEADBEEF;
    ASSERT_EQ(d->GetRenderState(e.s, &v), D3D_OK);
    EXPECT_EQ(v, e.v) << "render state " << e.s;
  }
  // The fixture's Open sets LIGHTING, CULLMODE, ZENABLE and stage 0 after
  // creation; a fixture-free device would report these:
  DWORD v;
  d->GetTextureStageState(0, D3DTSS_MAGFILTER, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTEXF_POINT));
  d->GetTextureStageState(0, D3DTSS_COLORARG2, &v);
  EXPECT_EQ(v, D3DTA_CURRENT);
  d->GetTextureStageState(1, D3DTSS_COLOROP, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTOP_DISABLE));
  D3DVIEWPORT8 vp;
  d->GetViewport(&vp);
  // The default viewport covers the whole 16x16 back buffer.
  EXPECT_EQ(vp.Width, 16u);
  EXPECT_EQ(vp.Height, 16u);
}

// Rows of the locked back buffer are packed tight: pitch is 16 pixels times the format's bytes. In
// R5G6B5 the clear colour becomes 200*31/255 ≈ 24.3, 100*63/255 ≈ 24.7 and 48*31/255 ≈ 5.8, so a
// tolerance of 1 accepts rounding either way.
TEST_P(GlDevice, ClearFillsTheViewportAndLockShowsDirect3DLayout) {
  gl_.ClearTo(Argb(255, 200, 100, 48));
  ComPtr<IDirect3DSurface8> bb;
  ASSERT_EQ(dev()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put()), D3D_OK);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(bb->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Format, GetParam());
  D3DLOCKED_RECT lr;
  ASSERT_EQ(bb->LockRect(&lr, nullptr, 0), D3D_OK);
  UINT bpp = BytesPerPixel(GetParam());
  EXPECT_EQ(lr.Pitch, static_cast<int32_t>(16 * bpp));
  const uint8_t* p = static_cast<const uint8_t*>(lr.pBits);
  if (GetParam() == D3DFMT_X8R8G8B8) {
    // Little-endian B, G, R, X.
    EXPECT_EQ(p[0], 48);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 200);
  } else {
    uint16_t px;
    std::memcpy(&px, p, 2);
    EXPECT_NEAR((px >> 11) & 31, 200 * 31 / 255.0, 1);
    EXPECT_NEAR((px >> 5) & 63, 100 * 63 / 255.0, 1);
    EXPECT_NEAR(px & 31, 48 * 31 / 255.0, 1);
  }
  bb->UnlockRect();
}

// D3DRECT {2, 1, 5, 3} excludes its right and bottom edges, so it covers x 2..4 and y 1..2, with y
// counted from the top. A locked sub-rectangle's pitch is its own 3-pixel width. A rectangle
// reaching x = 17 on a 16-wide buffer is refused.
TEST_P(GlDevice, ClearRectanglesAndLockRectanglesCountRowsFromTheTop) {
  gl_.ClearTo(Argb(255, 0, 0, 0));
  D3DRECT r{2, 1, 5, 3};
  ASSERT_EQ(dev()->Clear(1, &r, D3DCLEAR_TARGET, Argb(255, 255, 0, 0), 1.0f, 0), D3D_OK);
  for (UINT y = 0; y < 16; ++y)
    for (UINT x = 0; x < 16; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_TRUE(gl_.Near(gl_.Pixel(x, y), inside ? 1.0f : 0.0f, 0, 0)) << x << "," << y;
    }
  ComPtr<IDirect3DSurface8> bb;
  dev()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put());
  RECT lockRect{2, 1, 5, 3};
  D3DLOCKED_RECT lr;
  ASSERT_EQ(bb->LockRect(&lr, &lockRect, 0), D3D_OK);
  EXPECT_EQ(lr.Pitch, static_cast<int32_t>(3 * BytesPerPixel(GetParam())));
  for (UINT y = 0; y < 2; ++y)
    for (UINT x = 0; x < 3; ++x)
      EXPECT_TRUE(gl_.Near(gl_.Decode(static_cast<const uint8_t*>(lr.pBits) + lr.Pitch * y, x), 1, 0, 0));
  bb->UnlockRect();
  RECT outside{10, 10, 17, 12};
  EXPECT_NE(bb->LockRect(&lr, &outside, 0), D3D_OK);
}

// In X8R8G8B8 the bytes are B, G, R, X, so 0, 255, 0, 255 is green. Unlock writes only the locked
// 3x4 block back, and a second unlock with nothing locked fails.
TEST_P(GlDevice, UnlockWritesTheLockedPixelsBack) {
  gl_.ClearTo(Argb(255, 0, 0, 0));
  ComPtr<IDirect3DSurface8> bb;
  dev()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put());
  RECT rect{1, 2, 4, 6};
  D3DLOCKED_RECT lr;
  ASSERT_EQ(bb->LockRect(&lr, &rect, 0), D3D_OK);
  for (int y = 0; y < 4; ++y) {
    uint8_t* row = static_cast<uint8_t*>(lr.pBits) + lr.Pitch * y;
    for (int x = 0; x < 3; ++x) {
      if (GetParam() == D3DFMT_R5G6B5) {
        uint16_t green = 63 << 5;
        std::memcpy(row + 2 * x, &green, 2);
      } else {
        row[4 * x] = 0;
        row[4 * x + 1] = 255;
        row[4 * x + 2] = 0;
        row[4 * x + 3] = 255;
      }
    }
  }
  ASSERT_EQ(bb->UnlockRect(), D3D_OK);
  EXPECT_NE(bb->UnlockRect(), D3D_OK);
  for (UINT y = 0; y < 16; ++y)
    for (UINT x = 0; x < 16; ++x) {
      bool inside = x >= 1 && x < 4 && y >= 2 && y < 6;
      EXPECT_TRUE(gl_.Near(gl_.Pixel(x, y), 0, inside ? 1.0f : 0.0f, 0)) << x << "," << y;
    }
}

// The quad spans clip space from -2 to 2, well past the viewport, so drawing is cut to x 4..11 and
// y 2..5. A viewport ending at 10 + 8 = 18 on a 16-wide buffer is refused and the earlier one
// stays. The clear that follows therefore colours (5,3) blue but leaves (0,0) black.
TEST_P(GlDevice, ViewportHasItsOriginTopLeftAndClipsDrawing) {
  gl_.ClearTo(Argb(255, 0, 0, 0));
  D3DVIEWPORT8 vp{4, 2, 8, 4, 0.0f, 1.0f};
  ASSERT_EQ(dev()->SetViewport(&vp), D3D_OK);
  ASSERT_EQ(gl_.FillQuad(Argb(255, 255, 255, 255), 0.5f, -2, -2, 2, 2), D3D_OK);
  for (UINT y = 0; y < 16; ++y)
    for (UINT x = 0; x < 16; ++x) {
      bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
      float c = inside ? 1.0f : 0.0f;
      EXPECT_TRUE(gl_.Near(gl_.Pixel(x, y), c, c, c)) << x << "," << y;
    }
  D3DVIEWPORT8 tooBig{10, 0, 8, 4, 0, 1};
  EXPECT_NE(dev()->SetViewport(&tooBig), D3D_OK);
  // A clear with a viewport set stays inside it.
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, Argb(255, 0, 0, 255), 1.0f, 0);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(0, 0), 0, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(5, 3), 0, 0, 1));
}

// Clip-space y from 0 to 1 lands in rows 0..7 counted from the top, so row 2 is red and row 13
// stays black.
TEST_P(GlDevice, UpperHalfOfClipSpaceIsTheTopOfTheBuffer) {
  gl_.ClearTo(Argb(255, 0, 0, 0));
  gl_.FillQuad(Argb(255, 255, 0, 0), 0.5f, -1, 0, 1, 1);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 2), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 13), 0, 0, 0));
}

struct PrimitiveCase {
  D3DPRIMITIVETYPE type;
  UINT vertices;  // in the buffer
  UINT asked;     // primitives asked for
  bool ok;
};

// The table is indexed from D3DPT_POINTLIST, which is 1, up to D3DPT_TRIANGLEFAN. Any other value
// is named by number, such as Type0 or Type7, so out-of-range cases still get distinct test names.
std::string PrimitiveName(D3DPRIMITIVETYPE type) {
  static const char* const kNames[] = {"PointList",    "LineList",      "LineStrip",
                                       "TriangleList", "TriangleStrip", "TriangleFan"};
  if (type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN) return kNames[type - D3DPT_POINTLIST];
  return "Type" + std::to_string(static_cast<int>(type));
}

// Lets gtest print a case readably when an expectation fails.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
  *os << PrimitiveName(c.type) << ", " << c.asked << " asked of " << c.vertices << " vertices, "
      << (c.ok ? "drawn" : "refused");
}

class GlPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(gl_.Open(D3DFMT_X8R8G8B8)); }
  GlDeviceFixture gl_;
};

// Vertices are spread around a circle of radius 0.8, 0.7 radians apart, so every primitive covers
// some pixels. A refused draw must leave the whole buffer black.
TEST_P(GlPrimitiveTest, DrawsOnlyWholePrimitivesInsideTheBuffer) {
  const auto& c = GetParam();
  std::vector<ColorVertex> v;
  for (UINT i = 0; i < c.vertices; ++i) {
    float a = static_cast<float>(i) * 0.7f;
    v.push_back({std::sin(a) * 0.8f, std::cos(a) * 0.8f, 0.5f, Argb(255, 255, 255, 255), 0, 0});
  }
  gl_.ClearTo(0);
  EXPECT_EQ(SUCCEEDED(gl_.Draw(c.type, v, c.asked, kColorFvf)), c.ok);
  if (!c.ok) {
    for (const Rgb& p : gl_.ReadAll()) EXPECT_EQ(p.r + p.g + p.b, 0);
  }
}

// Each type is asked for 209 primitives from 211 vertices. A point list needs 209 vertices, a
// strip or fan at most 211, a line list 418 and a triangle list 627. The lists still succeed and
// draw the whole ones that fit: 211 / 2 = 105 lines and 211 / 3 = 70 triangles. Two vertices hold
// no whole triangle, and types 0 and 7 are outside the enumeration, so those draws are refused.
INSTANTIATE_TEST_SUITE_P(Types, GlPrimitiveTest,
                         Values(PrimitiveCase{D3DPT_POINTLIST, 211, 209, true},
                                PrimitiveCase{D3DPT_LINELIST, 211, 209, true},  // 105 lines fit
                                PrimitiveCase{D3DPT_LINESTRIP, 211, 209, true},
                                PrimitiveCase{D3DPT_TRIANGLELIST, 211, 209, true},  // 70 triangles fit
                                PrimitiveCase{D3DPT_TRIANGLESTRIP, 211, 209, true},
                                PrimitiveCase{D3DPT_TRIANGLEFAN, 211, 209, true},
                                PrimitiveCase{D3DPT_TRIANGLELIST, 2, 1, false},  // not one whole triangle
                                PrimitiveCase{static_cast<D3DPRIMITIVETYPE>(0), 211, 209, false},
                                PrimitiveCase{static_cast<D3DPRIMITIVETYPE>(7), 211, 209, false}),
                         [](const auto& info) {
                           return PrimitiveName(info.param.type) + "_" + std::to_string(info.param.vertices) +
                                  "Vertices";
                         });

// Vertices 0 to 2 make a triangle over the top-left corner. The second triangle has only vertices
// 3 and 4, so the area around (14,1) stays black.
TEST_P(GlDevice, TriangleListBeyondTheBufferDrawsTheWholeOnesThatFit) {
  gl_.ClearTo(0);
  // One whole triangle on the left and a second one whose third vertex is missing.
  std::vector<ColorVertex> v = {{-1, 1, 0.5f, Argb(255, 255, 255, 255), 0, 0},
                                {0, 1, 0.5f, Argb(255, 255, 255, 255), 0, 0},
                                {-1, -1, 0.5f, Argb(255, 255, 255, 255), 0, 0},
                                {0.2f, 1, 0.5f, Argb(255, 255, 255, 255), 0, 0},
                                {1, 1, 0.5f, Argb(255, 255, 255, 255), 0, 0}};
  EXPECT_EQ(gl_.Draw(D3DPT_TRIANGLELIST, v, 2, kColorFvf), D3D_OK);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(1, 1), 1, 1, 1));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(14, 1), 0, 0, 0));
}

// 8x4 with levels 0 gives four levels. A render target in the other format than the back buffer is
// refused. Setting the target resizes the viewport to 8x4. With no depth buffer bound, ZENABLE
// cannot hide the red quad at depth 0.9, so the top half is red over the blue left half. The
// lower-right quarter keeps the green clear.
TEST_P(GlDevice, RenderTargetTexturesDrawWithoutDepthAndReturnToThePool) {
  ComPtr<IDirect3DTexture8> rt;
  ASSERT_EQ(dev()->CreateTexture(8, 4, 0, D3DUSAGE_RENDERTARGET, GetParam(), D3DPOOL_DEFAULT, rt.Put()),
            D3D_OK);
  EXPECT_EQ(rt->GetLevelCount(), 4u);  // 8x4, 4x2, 2x1, 1x1
  ComPtr<IDirect3DTexture8> wrong;
  D3DFORMAT other = GetParam() == D3DFMT_R5G6B5 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
  EXPECT_NE(dev()->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, other, D3DPOOL_DEFAULT, wrong.Put()),
            D3D_OK);

  ComPtr<IDirect3DSurface8> back, level0;
  ASSERT_EQ(dev()->GetRenderTarget(back.Put()), D3D_OK);
  ASSERT_EQ(rt->GetSurfaceLevel(0, level0.Put()), D3D_OK);
  ASSERT_EQ(dev()->SetRenderTarget(level0.Get(), nullptr), D3D_OK);
  D3DVIEWPORT8 vp;
  dev()->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 8u);
  EXPECT_EQ(vp.Height, 4u);
  D3DLOCKED_RECT lr;
  EXPECT_NE(rt->LockRect(0, &lr, nullptr, 0), D3D_OK);  // video memory only
  dev()->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, Argb(255, 0, 255, 0), 1.0f, 0);
  gl_.FillQuad(Argb(255, 0, 0, 255), 0.5f, -1, -1, 0, 1);  // left half blue
  gl_.FillQuad(Argb(255, 255, 0, 0), 0.9f, -1, 0, 1, 1);   // top half red, behind: no depth buffer, so drawn
  ASSERT_EQ(dev()->SetRenderTarget(back.Get(), nullptr), D3D_OK);
  dev()->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 16u);

  // The back buffer has no depth buffer now: a clear that asks for one fails
  // whole and leaves the colour alone, as in Direct3D.
  gl_.FillQuad(Argb(255, 255, 255, 255), 0.5f, -1, -1, 1, 1);
  // Restoring the back buffer with a null depth surface leaves it without depth, so a clear that
  // includes ZBUFFER is refused whole and the white at (9,3) survives.
  EXPECT_EQ(dev()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(9, 3), 1, 1, 1));

  // Lay the target on the back buffer with a sprite, one texel per pixel.
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  ComPtr<ID3DXSprite> sprite;
  ASSERT_EQ(dev()->CreateSprite(sprite.Put()), D3D_OK);
  D3DXVECTOR2 scale{1, 1}, center{0, 0}, pos{0, 0};
  sprite->Begin();
  ASSERT_EQ(sprite->Draw(rt.Get(), nullptr, &scale, &center, 0, &pos, 0xFFFFFFFF), D3D_OK);
  sprite->End();
  EXPECT_TRUE(gl_.Near(gl_.Pixel(1, 0), 1, 0, 0));  // top: red
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 1), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(1, 3), 0, 0, 1));  // bottom left: blue
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 3), 0, 1, 0));  // bottom right: the clear
  EXPECT_TRUE(gl_.Near(gl_.Pixel(9, 3), 0, 0, 0));  // outside the sprite

  // Released targets keep their GL storage for the next one of that size.
  auto* device = static_cast<gl::GlDevice*>(dev());
  // The surface, the sprite and texture stage 0 are all let go before the last texture reference.
  // Only then does releasing it add one entry to the pool, and the next 8x4 target of that format
  // takes the entry back.
  size_t pooled = device->context()->pooled_textures();
  level0.Reset();
  sprite.Reset();
  dev()->SetTexture(0, nullptr);
  rt.Reset();
  EXPECT_EQ(device->context()->pooled_textures(), pooled + 1);
  ASSERT_EQ(dev()->CreateTexture(8, 4, 0, D3DUSAGE_RENDERTARGET, GetParam(), D3DPOOL_DEFAULT, rt.Put()),
            D3D_OK);
  EXPECT_EQ(device->context()->pooled_textures(), pooled);
}

// 4x2 gives levels 4x2, 2x1 and 1x1. In A1R5G5B5, 0xFC00 is alpha plus full red, 0xFFFF is white
// with alpha and 0x801F is blue with alpha. A second lock of a locked level is refused. Only level
// 0 is drawn by the sprite at (3,5), covering x 3..6 and y 5..6, and the checks on either side
// prove nothing spills over.
TEST_P(GlDevice, TexturesLockAndUnlockEachLevelInA1R5G5B5) {
  ComPtr<IDirect3DTexture8> tex;
  ASSERT_EQ(dev()->CreateTexture(4, 2, 0, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, tex.Put()), D3D_OK);
  ASSERT_EQ(tex->GetLevelCount(), 3u);
  for (UINT level = 0; level < 3; ++level) {
    D3DSURFACE_DESC desc;
    ASSERT_EQ(tex->GetLevelDesc(level, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u >> level);
    EXPECT_EQ(desc.Height, std::max(1u, 2u >> level));
    D3DLOCKED_RECT lr;
    ASSERT_EQ(tex->LockRect(level, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, static_cast<int32_t>(desc.Width * 2));
    EXPECT_NE(tex->LockRect(level, &lr, nullptr, 0), D3D_OK);  // already locked
    for (UINT y = 0; y < desc.Height; ++y)
      for (UINT x = 0; x < desc.Width; ++x) {
        // Top row red, bottom row white with alpha; level 1 and 2 blue.
        uint16_t v = level > 0 ? 0x801F : (y == 0 ? 0xFC00 : 0xFFFF);
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + lr.Pitch * y + 2 * x, &v, 2);
      }
    ASSERT_EQ(tex->UnlockRect(level), D3D_OK);
  }
  EXPECT_NE(tex->GetLevelDesc(3, nullptr), D3D_OK);
  // Drawn 1:1 with a sprite: the top row of the texture is the top row on screen.
  gl_.ClearTo(0);
  ComPtr<ID3DXSprite> sprite;
  dev()->CreateSprite(sprite.Put());
  D3DXVECTOR2 one{1, 1}, zero{0, 0}, pos{3, 5};
  ASSERT_EQ(sprite->Draw(tex.Get(), nullptr, &one, &zero, 0, &pos, 0xFFFFFFFF), D3D_OK);
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 5), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(6, 5), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 6), 1, 1, 1));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(2, 5), 0, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(7, 5), 0, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 7), 0, 0, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(3, 4), 0, 0, 0));
}

// The buffer is 40 bytes. Offset 8 plus 40 bytes runs past the end, and offset 41 starts past it.
// A size of 0 locks from the offset to the end, which is the 32 bytes cleared here.
TEST_P(GlDevice, VertexBufferLocksStayInsideTheBuffer) {
  ComPtr<IDirect3DVertexBuffer8> vb;
  ASSERT_EQ(dev()->CreateVertexBuffer(40, 0, kMainFvf, D3DPOOL_DEFAULT, vb.Put()), D3D_OK);
  uint8_t* p = nullptr;
  EXPECT_NE(vb->Lock(8, 40, &p, 0), D3D_OK);
  EXPECT_NE(vb->Lock(41, 0, &p, 0), D3D_OK);
  ASSERT_EQ(vb->Lock(8, 0, &p, 0), D3D_OK);
  std::memset(p, 0, 32);
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  EXPECT_NE(vb->Unlock(), D3D_OK);
}

// BeginScene cannot nest and EndScene needs an open scene.
TEST_P(GlDevice, PresentShowsTheFrameAndScenesPairUp) {
  EXPECT_EQ(dev()->BeginScene(), D3D_OK);
  EXPECT_NE(dev()->BeginScene(), D3D_OK);
  EXPECT_EQ(dev()->EndScene(), D3D_OK);
  EXPECT_NE(dev()->EndScene(), D3D_OK);
  gl_.ClearTo(Argb(255, 10, 20, 30));
  EXPECT_EQ(dev()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Drawing goes on into the back buffer after a Present.
  gl_.ClearTo(Argb(255, 255, 255, 255));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(0, 0), 1, 1, 1));
}

// Left as set, blending with GL_ZERO, GL_ONE would keep the red, and a cache that still believed
// blending was off would skip turning it off. After InvalidateStateCache and MakeDeviceCurrent the
// device sets its state again, so the green quad replaces the red.
TEST_P(GlDevice, StateCacheResetsAfterOthersUseTheContext) {
  gl_.ClearTo(0);
  dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  gl_.FillQuad(Argb(255, 255, 0, 0));
  // Someone else changes GL state behind the device's back...
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_ONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // ...and tells it so.
  InvalidateStateCache(dev());
  MakeDeviceCurrent(dev());
  gl_.FillQuad(Argb(255, 0, 255, 0));
  EXPECT_TRUE(gl_.Near(gl_.Pixel(8, 8), 0, 1, 0));
}

// Two warm-up frames run through every blend, fog and texture combination and fill the
// render-target pool. After that, frames that differ only in fog start, alpha reference and sprite
// rotation must compile no shader. The target made and released each frame must come from the pool
// and go back to it, so the pool count ends where it started.
TEST_P(GlDevice, AWarmedUpFrameCompilesNoShaderAndReusesRenderTargets) {
  auto* device = static_cast<gl::GlDevice*>(dev());
  ComPtr<IDirect3DTexture8> tex;
  dev()->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, tex.Put());
  ComPtr<ID3DXSprite> sprite;
  dev()->CreateSprite(sprite.Put());
  ComPtr<IDirect3DSurface8> back;
  dev()->GetRenderTarget(back.Put());
  // One frame as the render pass draws it: states flip, a target is made anew.
  auto frame = [&](int variant) {
    ComPtr<IDirect3DTexture8> rt;
    ASSERT_EQ(dev()->CreateTexture(16, 8, 0, D3DUSAGE_RENDERTARGET, GetParam(), D3DPOOL_DEFAULT, rt.Put()),
              D3D_OK);
    ComPtr<IDirect3DSurface8> level;
    rt->GetSurfaceLevel(0, level.Put());
    dev()->SetRenderTarget(level.Get(), nullptr);
    for (DWORD src = 1; src <= 13; ++src) {
      dev()->SetRenderState(D3DRS_SRCBLEND, src);
      dev()->SetRenderState(D3DRS_DESTBLEND, 13 - src);
      dev()->SetRenderState(D3DRS_BLENDOP, 1 + src % 5);
      dev()->SetRenderState(D3DRS_FOGENABLE, src % 2);
      dev()->SetRenderState(D3DRS_FOGSTART, F(static_cast<float>(src + variant)));
      dev()->SetRenderState(D3DRS_ALPHAREF, src * 10 + static_cast<DWORD>(variant));
      dev()->SetTexture(0, src % 3 ? tex.Get() : nullptr);
      gl_.FillQuad(Argb(255, 10 * src, 0, 0));
    }
    dev()->SetRenderTarget(back.Get(), nullptr);
    D3DXVECTOR2 one{1, 1}, zero{0, 0};
    sprite->Begin();
    sprite->Draw(rt.Get(), nullptr, &one, &zero, 0.1f * static_cast<float>(variant), &zero, 0xFFFFFFFF);
    sprite->End();
    dev()->SetTexture(0, nullptr);
  };
  frame(0);
  frame(1);
  size_t compiles = device->shader_compiles();
  size_t pooled = device->context()->pooled_textures();
  for (int i = 2; i < 5; ++i) frame(i);
  EXPECT_EQ(device->shader_compiles(), compiles);
  EXPECT_EQ(device->context()->pooled_textures(), pooled);
}

// The extra AddRef belongs to keep, because the fixture still holds its own reference. Once the
// window is gone, Clear and Present fail. A texture lock still hands out memory, but the unlock
// cannot write it back and reports failure. The objects are then released after the fixture
// closes.
TEST_P(GlDevice, ObjectsOutlivingTheWindowFailCleanlyAndRelease) {
  ComPtr<IDirect3DTexture8> tex, rt;
  ASSERT_EQ(dev()->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, tex.Put()), D3D_OK);
  ASSERT_EQ(dev()->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, GetParam(), D3DPOOL_DEFAULT, rt.Put()),
            D3D_OK);
  ComPtr<ID3DXSprite> sprite;
  dev()->CreateSprite(sprite.Put());
  dev()->AddRef();
  auto keep = ComPtr<IDirect3DDevice8>::Attach(dev());
  gl_.DestroyWindow();
  EXPECT_NE(keep->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
  EXPECT_NE(keep->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
  EXPECT_NE(tex->UnlockRect(0), D3D_OK);
  gl_.Close();
  sprite.Reset();
  rt.Reset();
  tex.Reset();
  keep.Reset();
}

// Every GlDevice test runs once with an X8R8G8B8 back buffer and once with R5G6B5.
INSTANTIATE_TEST_SUITE_P(Formats, GlDevice, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

}  // namespace
}  // namespace rv3::gfx::gltest
