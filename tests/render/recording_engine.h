// A TForm1 whose device is the recording backend, set up the way the
// initialisation leaves it (letterboxed back buffer, sprite, textures, the
// render target sizes), for the renderer and geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/form1.h"
#include "platform/gfx/d3dx.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"

namespace rv3::testing {

// Sizes are in pixels, and the picture is the height minus two borders, so the defaults give a 640
// x 360 picture between two 60-pixel bars. textures is the number of 16 x 16 textures loaded.
struct EngineSize {
  int width = 640, height = 480, border = 60;
  gfx::D3DFORMAT format = gfx::D3DFMT_X8R8G8B8;
  int textures = 3;
};

// Members are built in declaration order: host, then the recorder, then the form. The form
// therefore receives a host that is already built, and the destructor body shuts the form down
// before any member is destroyed.
class RecordingEngine {
 public:
  explicit RecordingEngine(EngineSize size = {}) : form(host) {
    using namespace gfx;
    host.window.clientWidth = size.width;
    host.window.clientHeight = size.height;
    // The Direct3D object comes from the recording backend bound to rec, so the device and
    // everything made from it report their calls and objects to this one recorder.
    form.Device.D3D = ComPtr<IDirect3D8>::Attach(recording::CreateDirect3D8(rec));
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = size.width;
    pp.BackBufferHeight = size.height;
    pp.BackBufferFormat = size.format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = host.window.Handle();
    pp.Windowed = size.format == D3DFMT_X8R8G8B8 ? 1 : 0;  // other formats: a listed fullscreen mode
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    EXPECT_EQ(
        form.Device.D3D->CreateDevice(0, D3DDEVTYPE_HAL, pp.hDeviceWindow,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, form.Device.D3DDevice.Put()),
        D3D_OK);
    form.Screen.BackBufferFormat = size.format;
    form.Screen.ScreenWidth = static_cast<uint16_t>(size.width);
    form.Screen.CinemaBorderHeight = static_cast<uint16_t>(size.border);
    // With the defaults this is 480 - 2 x 60 = 360 rows, and the default viewport starts at row
    // 60.
    form.Screen.ScreenHeight = static_cast<uint16_t>(size.height - 2 * size.border);
    form.Screen.DefaultViewport = {
        0,   static_cast<DWORD>(size.border), static_cast<DWORD>(size.width), form.Screen.ScreenHeight, 0.0f,
        1.0f};
    // Worked sizes: a width of 400 or less gives 256, up to 640 gives 512, and anything wider
    // gives 1024. The height is half the width, so the default 640 gets a 512 x 256 target.
    form.Screen.R2TWidth = size.width <= 400 ? 256 : size.width <= 640 ? 512 : 1024;
    form.Screen.R2THeight = form.Screen.R2TWidth / 2;
    EXPECT_EQ(D3DXCreateSprite(form.Device.D3DDevice.Get(), form.Device.Sprite.Put()), D3D_OK);
    for (int i = 0; i < size.textures; ++i) {
      ComPtr<IDirect3DTexture8> t;
      EXPECT_EQ(D3DXCreateTexture(form.Device.D3DDevice.Get(), 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                  t.Put()),
                D3D_OK);
      form.Device.Textures.push_back(t);
    }
    form.Show.TextureCount = static_cast<uint8_t>(size.textures);
    // The render target has the back buffer's format, and levels 0 asks D3DX for the full mip
    // chain.
    EXPECT_EQ(
        D3DXCreateTexture(form.Device.D3DDevice.Get(), form.Screen.R2TWidth, form.Screen.R2THeight, 0,
                          D3DUSAGE_RENDERTARGET, size.format, D3DPOOL_DEFAULT, form.Device.R2TTexture.Put()),
        D3D_OK);
    form.Show.ParamBorders[47].MaxVal = 9;
    form.Controls.bbfx.Checked = true;
    std::string message;
    // An empty message means the set-up geometry was built without error.
    form.BuildGeometry(0, 0, 1, 1, 1, message);
    EXPECT_EQ(message, "");
    // Dropping the set-up calls leaves each test seeing only the calls its own code makes.
    rec->ClearCalls();
  }

  ~RecordingEngine() {
    // After Shutdown, every object the recorder saw created must have been released; any remaining
    // count fails the test.
    form.Shutdown();
    EXPECT_EQ(rec->LiveObjectCount(), 0) << "objects still alive after shutdown";
  }

  uint64_t Id(const gfx::RefCounted* object) const { return rec->IdOf(object); }
  gfx::recording::RecordingDevice& Device() const { return *rec->Device(); }

  FakeHost host;
  std::shared_ptr<gfx::recording::Recorder> rec = std::make_shared<gfx::recording::Recorder>();
  TForm1 form;
};

// The calls of one name with their arguments, e.g. SetRenderState as pairs.
inline std::vector<std::vector<double>> ArgsOf(const gfx::recording::Recorder& rec, std::string_view name) {
  std::vector<std::vector<double>> out;
  // Arguments are copied call by call, in the order the calls were made.
  for (const auto& c : rec.CallsNamed(name)) out.push_back(c.args);
  return out;
}

}  // namespace rv3::testing
