// A few whole pictures drawn by RenderFrame on the OpenGL backend (SDL's
// offscreen driver): the object appears, the letterbox bars stay black, an
// overlay sprite shows its texture, and a back-buffer effect reaches the
// picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/form1.h"
#include "geometry/vertex_formats.h"
#include "platform/gfx/d3dx.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "support/env_var.h"
#include "support/fake_host.h"
#include "support/present_parameters.h"

namespace rv3 {
namespace {

using namespace gfx;

// The window is 160 x 120. With 15-row bars at the top and bottom, the picture covers rows 15 to
// 104.
constexpr int kWidth = 160, kHeight = 120, kBorder = 15;  // a 160 x 90 picture from row 15

struct Rgb {
  int r, g, b;
};

class GlRender : public ::testing::Test {
 protected:
  // SDL's offscreen driver lets the GL backend run without a display. The window is hidden and
  // matches the back buffer size, so read-back pixels map one to one.
  void SetUp() override {
    ::rv3::testing::SetEnv("SDL_VIDEODRIVER", "offscreen", false);
    form.Device.D3D = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
    ASSERT_TRUE(form.Device.D3D) << SDL_GetError();
    window = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    host.window.clientWidth = kWidth;
    host.window.clientHeight = kHeight;
    D3DPRESENT_PARAMETERS pp = testing::PresentParameters({.Width = kWidth, .Height = kHeight});
    ASSERT_EQ(form.Device.D3D->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                            &pp, form.Device.D3DDevice.Put()),
              D3D_OK);
    form.Screen.BackBufferFormat = D3DFMT_X8R8G8B8;
    form.Screen.ScreenWidth = kWidth;
    form.Screen.CinemaBorderHeight = kBorder;
    // 120 - 2 * 15 = 90 rows of picture.
    form.Screen.ScreenHeight = kHeight - 2 * kBorder;
    // The viewport starts at row 15 and spans the full width and the 90 picture rows, with depth 0
    // to 1.
    form.Screen.DefaultViewport = {0, kBorder, kWidth, form.Screen.ScreenHeight, 0, 1};
    form.Screen.R2TWidth = 256;
    form.Screen.R2THeight = 128;
    form.Controls.bbfx.Checked = true;
    form.Controls.Sound.Checked = false;
    form.Show.ParamBorders[47].MaxVal = 9;
    SetInitialStates();
    ASSERT_EQ(D3DXCreateSprite(form.Device.D3DDevice.Get(), form.Device.Sprite.Put()), D3D_OK);
    // Index 0 is green and index 1 is red, and TextureCount must match the two pushes.
    form.Device.Textures.push_back(SolidTexture(0xFF00FF00));  // green
    form.Device.Textures.push_back(SolidTexture(0xFFFF0000));  // red
    form.Show.TextureCount = 2;
    // The render target is 256 x 128, the same size as R2TWidth and R2THeight set above.
    ASSERT_EQ(D3DXCreateTexture(form.Device.D3DDevice.Get(), 256, 128, 0, D3DUSAGE_RENDERTARGET,
                                D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, form.Device.R2TTexture.Put()),
              D3D_OK);
    std::string message;
    form.BuildGeometry(0, 0, 1, 1, 1, message);
    // BuildGeometry reports failure through the message, so an empty message is the success check.
    ASSERT_EQ(message, "");
    form.Clock.runningTime = 100;
  }

  void TearDown() override {
    // The form, and with it the device, is shut down before the window it was created on is
    // destroyed.
    form.Shutdown();
    if (window) SDL_DestroyWindow(window);
  }

  // The fixed states the initialisation sets, and its letterbox viewport.
  void SetInitialStates() {
    IDirect3DDevice8* d = form.Device.D3DDevice.Get();
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_NONE);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    d->SetViewport(&form.Screen.DefaultViewport);
  }

  // Creates a 16 x 16 texture with a single A8R8G8B8 level. Every texel is filled by copying the
  // 4-byte colour, and rows are stepped by Pitch, which may be wider than 64 bytes.
  ComPtr<IDirect3DTexture8> SolidTexture(D3DCOLOR colour) {
    ComPtr<IDirect3DTexture8> t;
    EXPECT_EQ(form.Device.D3DDevice->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t.Put()),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + lr.Pitch * y + 4 * x, &colour, 4);
    t->UnlockRect(0);
    return t;
  }

  // One frame as the main loop makes it: black back buffer, the entry, done.
  void DrawEntry(const TScene1Frame& f) {
    // The whole back buffer, bars included, is cleared to opaque black, so any colour in the bars
    // must come from the frame itself.
    form.Device.D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    form.RenderFrame(f);
    pixels.clear();
    ComPtr<IDirect3DSurface8> bb;
    ASSERT_EQ(form.Device.D3DDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put()), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(lr.pBits) + static_cast<size_t>(lr.Pitch) * y;
      // X8R8G8B8 stores blue, green and red in bytes 0, 1 and 2, so red is read from byte 2.
      for (int x = 0; x < kWidth; ++x) pixels.push_back({row[4 * x + 2], row[4 * x + 1], row[4 * x]});
    }
    bb->UnlockRect();
  }
  // Pixels are stored row-major, 160 per row.
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  // Each channel may differ by up to 2 from the expected value.
  static bool Is(Rgb p, int r, int g, int b) {
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
  }

  // Starts from an all-zero frame. The fields set here give a picture cleared to blue 200 inside
  // cinema borders. Blend ONE/ZERO makes anything drawn replace the background.
  static TScene1Frame Entry() {
    TScene1Frame f;
    std::memset(&f, 0, sizeof f);
    f.WindowEnd = 100000;
    f.ShapeParam1 = f.ShapeParam2 = f.ShapeParam3 = 1;
    f.ClearTarget = 1;
    f.ClearBlue = 200;
    f.CinemaBorders = 1;
    f.FillMode = D3DFILL_SOLID;
    f.ShadeMode = D3DSHADE_GOURAUD;
    f.BlendOp = D3DBLENDOP_ADD;
    f.SrcBlend = D3DBLEND_ONE;
    f.DestBlend = D3DBLEND_ZERO;
    f.ObjectPrimitiveType = D3DPT_TRIANGLESTRIP;
    f.TexCoordMode = 1;
    f.CameraPath = 4;
    return f;
  }

  testing::FakeHost host;
  TForm1 form{host};
  SDL_Window* window = nullptr;
  std::vector<Rgb> pixels;
};

TEST_F(GlRender, LetterboxBarsStayBlackAroundTheClearedPicture) {
  TScene1Frame f = Entry();
  f.ObjectVisible = 0;
  DrawEntry(f);
  // Rows 0 to 14 and 105 to 119 are bars, and rows 15 to 104 hold the cleared picture.
  for (int x : {0, 80, 159}) {
    EXPECT_TRUE(Is(At(x, 0), 0, 0, 0));
    EXPECT_TRUE(Is(At(x, kBorder - 1), 0, 0, 0));
    EXPECT_TRUE(Is(At(x, kBorder), 0, 0, 200));
    EXPECT_TRUE(Is(At(x, kHeight - kBorder - 1), 0, 0, 200));
    EXPECT_TRUE(Is(At(x, kHeight - kBorder), 0, 0, 0));
    EXPECT_TRUE(Is(At(x, kHeight - 1), 0, 0, 0));
  }
}

TEST_F(GlRender, ObjectIsDrawnInsideThePicture) {
  TScene1Frame f = Entry();
  f.ObjectVisible = 1;
  f.CameraPath = 3;  // the eye above the object
  DrawEntry(f);
  int drawn = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool picture = y >= kBorder && y < kHeight - kBorder;
      const bool background = Is(At(x, y), 0, 0, picture ? 200 : 0);
      // Each pixel that differs from its expected background counts as drawn when inside the
      // picture, or as outside when in a bar.
      if (!background) (picture ? drawn : outside) += 1;
    }
  EXPECT_GT(drawn, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(GlRender, OverlaySpriteShowsItsTextureWhereItIsPlaced) {
  TScene1Frame f = Entry();
  f.ObjectVisible = 0;
  f.Overlay1Alpha = 255;
  f.Overlay1Texture = 1;  // red
  f.Overlay1ScaleX = 16;  // 16 texels * 160/640 * 16 = 64 pixels wide
  f.Overlay1ScaleY = 16;  // 16 texels * 90/480 * 16 = 48 pixels high
  f.Overlay1PosX = 0.25f;
  f.Overlay1PosY = 0.2f;  // from (40, 33)
  DrawEntry(f);
  // These three points lie inside the sprite, which spans x 40 to 103 and y 33 to 80.
  EXPECT_TRUE(Is(At(70, 55), 255, 0, 0)) << At(70, 55).r << "," << At(70, 55).g << "," << At(70, 55).b;
  EXPECT_TRUE(Is(At(42, 35), 255, 0, 0));
  EXPECT_TRUE(Is(At(101, 78), 255, 0, 0));
  // These points lie left of, right of, and below the sprite, so they still show the cleared
  // picture.
  EXPECT_TRUE(Is(At(20, 55), 0, 0, 200));
  EXPECT_TRUE(Is(At(120, 55), 0, 0, 200));
  EXPECT_TRUE(Is(At(70, 90), 0, 0, 200));
}

TEST_F(GlRender, BarsEffectBlacksOutTheLeftHalfOfThePicture) {
  TScene1Frame f = Entry();
  f.ObjectVisible = 0;
  // With mode 2, span 50 and value 0, columns 0 to 79 are black and the picture shows from column
  // 80 on.
  f.BbfxMode = 2;
  f.BbfxSpan = 50;
  f.BbfxValue = 0;
  f.BbfxInterval = 1;
  DrawEntry(f);
  EXPECT_TRUE(Is(At(10, 50), 0, 0, 0));
  EXPECT_TRUE(Is(At(79, 50), 0, 0, 0));
  EXPECT_TRUE(Is(At(80, 50), 0, 0, 200));
  EXPECT_TRUE(Is(At(150, 100), 0, 0, 200));
}

TEST_F(GlRender, RenderToTexturePictureComesBackAsScreenCopies) {
  TScene1Frame f = Entry();
  f.ObjectVisible = 0;
  f.RenderToTexture = 1;
  f.RenderTextureSize = 7;  // 128 x 64, stretched over the picture
  f.ClearRed = 255;
  f.ClearBlue = 0;
  f.ScreenCopyMode = 8;  // an opaque full copy, then faint growing ones
  f.ScreenCopyCount = 1;
  DrawEntry(f);
  // The red clear reaches the picture only by way of the render texture and the screen copy, while
  // the bars at rows 5 and 115 stay black.
  EXPECT_TRUE(Is(At(80, 60), 255, 0, 0)) << At(80, 60).r << "," << At(80, 60).g << "," << At(80, 60).b;
  EXPECT_TRUE(Is(At(80, 5), 0, 0, 0));
  EXPECT_TRUE(Is(At(80, 115), 0, 0, 0));
}

}  // namespace
}  // namespace rv3
