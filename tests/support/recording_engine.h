// The parts the renderer and geometry work on (device objects on the
// recording backend, screen, show data, clock, a fake window and a recording
// sink), set up the way the initialisation leaves them: letterboxed back
// buffer, sprite, textures, the render target sizes and a first geometry
// build. ctx() hands them to the render and geometry functions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/device_objects.h"
#include "core/engine_clock.h"
#include "core/engine_sink.h"
#include "core/errors.h"
#include "core/render_context.h"
#include "core/screen_state.h"
#include "core/show_data.h"
#include "geometry/geometry_build.h"
#include "platform/gfx/d3dx.h"
#include "platform/gfx/recording/recording.h"
#include "render/render_frame.h"
#include "render/render_target_size.h"
#include "render/scene_frame_fields.h"
#include "support/fake_host.h"
#include "support/recording_device.h"
#include "support/recording_sink.h"

namespace rv3::testing {

struct EngineSize {
  int width = 640, height = 480, border = 60;
  gfx::D3DFORMAT format = gfx::D3DFMT_X8R8G8B8;
  int textures = 3;
};

class RecordingEngine {
 public:
  explicit RecordingEngine(EngineSize size = {}) {
    using namespace gfx;
    Window.clientWidth = size.width;
    Window.clientHeight = size.height;
    EXPECT_EQ(CreateRecordingDevice(Device, rec, Window.Handle(), size.width, size.height, size.format),
              D3D_OK);
    Screen.BackBufferFormat = size.format;
    Screen.ScreenWidth = static_cast<uint16_t>(size.width);
    Screen.CinemaBorderHeight = static_cast<uint16_t>(size.border);
    Screen.ScreenHeight = static_cast<uint16_t>(size.height - 2 * size.border);
    Screen.DefaultViewport = {
        0, static_cast<DWORD>(size.border), static_cast<DWORD>(size.width), Screen.ScreenHeight, 0.0f, 1.0f};
    const RenderTargetSize largest = LargestRenderTargetSize(static_cast<uint16_t>(size.width));
    Screen.R2TWidth = largest.Width;
    Screen.R2THeight = largest.Height;
    EXPECT_EQ(D3DXCreateSprite(Device.D3DDevice.Get(), Device.Sprite.Put()), D3D_OK);
    for (int i = 0; i < size.textures; ++i) {
      ComPtr<IDirect3DTexture8> t;
      EXPECT_EQ(
          D3DXCreateTexture(Device.D3DDevice.Get(), 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t.Put()),
          D3D_OK);
      Device.Textures.push_back(t);
    }
    Show.TextureCount = static_cast<uint8_t>(size.textures);
    EXPECT_EQ(D3DXCreateTexture(Device.D3DDevice.Get(), Screen.R2TWidth, Screen.R2THeight, 0,
                                D3DUSAGE_RENDERTARGET, size.format, D3DPOOL_DEFAULT, Device.R2TTexture.Put()),
              D3D_OK);
    Show.ParamBorders[FieldParam("ScreenCopyMode")].MaxVal = 9;
    std::string message;
    BuildGeometry(ctx(), 0, 0, 1, 1, 1, message);
    EXPECT_EQ(message, "");
    rec->ClearCalls();
  }

  ~RecordingEngine() {
    Device.Release();
    EXPECT_EQ(rec->LiveObjectCount(), 0) << "objects still alive after release";
  }

  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  RenderContext ctx() {
    return FrameRenderContext(Device, Screen, Show, Clock.runningTime, Window, Sink, BbfxEnabled);
  }

  uint64_t Id(const gfx::RefCounted* object) const { return rec->IdOf(object); }
  // The recording backend's device, for its state and back buffer.
  gfx::recording::RecordingDevice& RecDevice() const { return *rec->Device(); }

  std::shared_ptr<gfx::recording::Recorder> rec = std::make_shared<gfx::recording::Recorder>();
  DeviceObjects Device;
  ScreenState Screen;
  ShowData Show;
  EngineClock Clock;
  FakeWindow Window;
  RecordingSink Sink;
  bool BbfxEnabled = true;  // the launcher's "Enable bbfx" box, ticked
};

// The calls of one name with their arguments, e.g. SetRenderState as pairs.
inline std::vector<std::vector<double>> ArgsOf(const gfx::recording::Recorder& rec, std::string_view name) {
  std::vector<std::vector<double>> out;
  for (const auto& c : rec.CallsNamed(name)) out.push_back(c.args);
  return out;
}

}  // namespace rv3::testing
