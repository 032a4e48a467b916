// "Start" on a fresh launcher plays the show on any display: on the real
// OpenGL device (SDL's offscreen driver), with displays that list no mode the
// launcher accepts, the default fullscreen choice starts and frames are drawn
// without the display's mode being touched.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/host/sdl_host.h"
#include "core/errors.h"
#include "engine/form1.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "support/fake_host.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

using namespace gfx;

// The OpenGL Direct3D object as a display of the given desktop size and
// mode list would show it; devices are made by the real one.
class DisplayOf final : public IDirect3D8 {
 public:
  // Takes over the given reference without adding one. Only the mode list is faked; the
  // identifier, the current desktop mode and device creation go to the real OpenGL object.
  DisplayOf(IDirect3D8* inner, std::vector<D3DDISPLAYMODE> modes)
      : inner_(ComPtr<IDirect3D8>::Attach(inner)), modes_(std::move(modes)) {}
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER8* id) override {
    return inner_->GetAdapterIdentifier(a, f, id);
  }
  // One adapter is reported, and the adapter index given to the mode calls is ignored.
  UINT GetAdapterModeCount(UINT) override { return UINT(modes_.size()); }
  HRESULT EnumAdapterModes(UINT, UINT m, D3DDISPLAYMODE* mode) override {
    // Asking past the end of the list fails as an invalid call, and an empty list fails at once.
    if (m >= modes_.size()) return D3DERR_INVALIDCALL;
    *mode = modes_[m];
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* mode) override {
    return inner_->GetAdapterDisplayMode(a, mode);
  }
  HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD b, D3DPRESENT_PARAMETERS* p,
                       IDirect3DDevice8** d) override {
    return inner_->CreateDevice(a, t, w, b, p, d);
  }

 private:
  // With a private destructor, callers cannot delete the object or make it on the stack. It is
  // made with new in SetUp and left to the interface to end.
  ~DisplayOf() override = default;
  ComPtr<IDirect3D8> inner_;
  std::vector<D3DDISPLAYMODE> modes_;
};

struct DisplayCase {
  const char* name;
  std::vector<D3DDISPLAYMODE> modes;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class FirstStart : public ::testing::TestWithParam<DisplayCase> {
 protected:
  // Each case's display is built by the factory below. It gives nothing when no OpenGL Direct3D
  // object can be made.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WriteShow(dir, 60000);
    SdlHostSettings settings;
    settings.batch = true;
    settings.sound = &sound;
    settings.direct3DCreate8 = [] {
      IDirect3D8* gl = CreateOpenGLDirect3D8();
      return gl ? new DisplayOf(gl, GetParam().modes) : nullptr;
    };
    host = std::make_unique<SdlHost>(settings);
    std::string error;
    ASSERT_TRUE(host->Open(error)) << error;
    form = std::make_unique<TForm1>(*host);
  }
  // form holds a reference to host, so it has to go first, and SDL is shut down last.
  void TearDown() override {
    form.reset();
    host.reset();
    SDL_Quit();
  }

  TempDir dir{true};
  FakeSound sound;
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<TForm1> form;
};

TEST_P(FirstStart, TheDefaultChoicesPlayTheShowFullscreen) {
  // The desktop mode is read before starting so the test can show later that fullscreen left it
  // unchanged.
  SDL_DisplayMode before{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &before), 0);
  form->FormCreate({});
  const LauncherControls& c = form->Controls;
  ASSERT_TRUE(c.FullScreen.Checked);
  ASSERT_FALSE(c.DisplayBox.Items.empty());
  // None of the cases lists 640x480, yet that remains the default choice.
  EXPECT_EQ(c.DisplayBox.Items[size_t(c.DisplayBox.ItemIndex)], "640x480, 32bit");
  // A fatal stop in start or in the first frames becomes a test failure naming the stop.
  try {
    form->startClick();
    for (int frame = 0; frame < 3; ++frame) {
      // The device's OpenGL context is made current before each idle turn draws a frame.
      MakeDeviceCurrent(form->Device.D3DDevice.Get());
      form->MainLoopIdle();
    }
  } catch (const FatalStopped&) {
    FAIL() << "the show stopped";
  }
  EXPECT_TRUE(form->IdleHandlerInstalled);
  EXPECT_EQ(form->Clock.renderedFrames, 3u);
  // The show runs fullscreen at 640x480 through SDL's desktop fullscreen, so the display's own
  // mode stays as it was.
  EXPECT_EQ(form->Device.PresentParams.Windowed, 0);
  EXPECT_EQ(form->Device.PresentParams.BackBufferWidth, 640u);
  EXPECT_EQ(form->Device.PresentParams.BackBufferHeight, 480u);
  EXPECT_EQ(SDL_GetWindowFlags(host->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
  SDL_DisplayMode after{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &after), 0);
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.h, before.h);
  form->Shutdown();
}

// Three desktops list only modes larger than 640x480, the 4K one at 32 bits only, and the last
// lists no mode at all.
INSTANTIATE_TEST_SUITE_P(
    Displays, FirstStart,
    ::testing::Values(
        DisplayCase{"Sxga", {{1280, 1024, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_R5G6B5}}},
        DisplayCase{"FullHd", {{1920, 1080, 60, D3DFMT_X8R8G8B8}, {1920, 1080, 60, D3DFMT_R5G6B5}}},
        DisplayCase{"FourK", {{3840, 2160, 60, D3DFMT_X8R8G8B8}}}, DisplayCase{"NoModeListed", {}}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rv3::testing
