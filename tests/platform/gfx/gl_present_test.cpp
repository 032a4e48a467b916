// Present puts the back buffer on the window as large as fits with its shape
// kept and black bars beside it, and a fullscreen device covers the display
// without changing the display's mode.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "platform/gfx/gl/gl_present_area.h"
#include "support/present_parameters.h"

namespace rv3::gfx::gl {
namespace {

struct FitCase {
  const char* name;
  int w, h, dw, dh;
  PresentArea area;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsTheShapeAndCentres) {
  const FitCase& c = GetParam();
  const PresentArea a = FitKeepingAspect(c.w, c.h, c.dw, c.dh);
  EXPECT_EQ(a.x, c.area.x);
  EXPECT_EQ(a.y, c.area.y);
  EXPECT_EQ(a.width, c.area.width);
  EXPECT_EQ(a.height, c.area.height);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, Fit,
    ::testing::Values(FitCase{"SameSize", 640, 480, 640, 480, {0, 0, 640, 480}},
                      FitCase{"SameShapeLarger", 640, 480, 1024, 768, {0, 0, 1024, 768}},
                      FitCase{"FourThreeOnWide", 640, 480, 1920, 1080, {240, 0, 1440, 1080}},
                      FitCase{"FourThreeOnFiveFour", 800, 600, 1280, 1024, {0, 32, 1280, 960}},
                      FitCase{"RoundedToWholePixels", 1024, 768, 1366, 768, {171, 0, 1024, 768}},
                      FitCase{"OddBarsLeaveThePixelOnTheFarSide", 2, 2, 5, 2, {1, 0, 2, 2}},
                      FitCase{"NothingToShowOn", 640, 480, 0, 0, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// A device on SDL's offscreen driver that draws one colour and presents it.
class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
    ASSERT_TRUE(d3d);
  }
  void TearDown() override {
    device.Reset();
    d3d.Reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void Open(int windowWidth, int windowHeight, UINT width, UINT height, bool windowed) {
    window =
        SDL_CreateWindow("present", 0, 0, windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    if (!windowed) SDL_ShowWindow(window);  // as the demo window is shown before its device is made
    D3DPRESENT_PARAMETERS pp = testing::PresentParameters(
        {.Width = width, .Height = height, .Windowed = windowed, .Lockable = false});
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                 device.Put())))
      GTEST_SKIP() << "no OpenGL 3.3 device here";
  }
  // Presents a red frame and reads the window's pixel (x, y), top row 0.
  void PresentRed() {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  ::testing::AssertionResult IsRed(int x, int y) { return Is(x, y, 0xFF0000u); }
  ::testing::AssertionResult IsBlack(int x, int y) { return Is(x, y, 0); }
  ::testing::AssertionResult Is(int x, int y, uint32_t rgb) {
    const uint32_t got = Pixel(x, y);
    if (got == rgb) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got;
  }
  uint32_t Pixel(int x, int y) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    unsigned char rgba[4] = {1, 2, 3, 4};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }

  ComPtr<IDirect3D8> d3d;
  ComPtr<IDirect3DDevice8> device;
  SDL_Window* window = nullptr;
};

TEST_F(PresentTest, ASquareFrameOnAWideWindowHasBarsAtTheSides) {
  Open(400, 200, 100, 100, true);
  PresentRed();
  EXPECT_TRUE(IsBlack(0, 100));
  EXPECT_TRUE(IsBlack(99, 100));
  EXPECT_TRUE(IsRed(100, 100));
  EXPECT_TRUE(IsRed(299, 0));
  EXPECT_TRUE(IsRed(200, 199));
  EXPECT_TRUE(IsBlack(300, 100));
  EXPECT_TRUE(IsBlack(399, 199));
}

TEST_F(PresentTest, FullscreenCoversTheDisplayWithoutChangingItsMode) {
  SDL_DisplayMode before{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &before), 0);
  SDL_Rect bounds{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  Open(320, 240, 640, 320, false);
  SDL_DisplayMode after{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &after), 0);
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  EXPECT_EQ(w, bounds.w);
  EXPECT_EQ(h, bounds.h);
  // SDL's offscreen driver keeps the window's first surface size, so its
  // pixels cannot be read back here; the bars are the windowed test's.
  PresentRed();
}

}  // namespace
}  // namespace rv3::gfx::gl
