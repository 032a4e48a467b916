// Renderer benchmarks: one geometry rebuild, one busy render pass on the
// recording device, and the six back-buffer effects on a 640 x 360 32-bit
// picture next to a plain memmove of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/form1.h"
#include "platform/gfx/d3dx.h"
#include "platform/gfx/recording/recording.h"
#include "render/back_buffer_fx.h"
#include "render/render_target_size.h"
#include "render/scene_frame_fields.h"
#include "support/fake_host.h"
#include "support/recording_device.h"

namespace rv3 {
namespace {

// A 640 x 360 picture of 4-byte pixels. The product is taken in size_t, giving kAreaBytes = 640 *
// 360 * 4 = 921,600.
constexpr uint32_t kWidth = 640, kHeight = 360, kPixelBytes = 4;
constexpr size_t kAreaBytes = size_t{kWidth} * kHeight * kPixelBytes;

// A form on the recording device, set up as initialisation leaves it.
struct BenchEngine {
  // The device is 640 x 480, and the screen inside it is 360 rows with 60-row cinema borders: 60 +
  // 360 + 60 = 480. That is why the default viewport starts at row 60.
  BenchEngine() : form(host) {
    using namespace gfx;
    host.window.clientWidth = 640;
    host.window.clientHeight = 480;
    testing::CreateRecordingDevice(form.Device, rec, host.window.Handle(), 640, 480);
    form.Screen.BackBufferFormat = D3DFMT_X8R8G8B8;
    form.Screen.ScreenWidth = 640;
    form.Screen.CinemaBorderHeight = 60;
    form.Screen.ScreenHeight = 360;
    form.Screen.DefaultViewport = {0, 60, 640, 360, 0, 1};
    const RenderTargetSize largest = LargestRenderTargetSize(640);
    form.Screen.R2TWidth = largest.Width;
    form.Screen.R2THeight = largest.Height;
    D3DXCreateSprite(form.Device.D3DDevice.Get(), form.Device.Sprite.Put());
    for (int i = 0; i < 4; ++i) {
      ComPtr<IDirect3DTexture8> t;
      D3DXCreateTexture(form.Device.D3DDevice.Get(), 64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t.Put());
      // The loop pushes four 64 x 64 textures, and TextureCount below is set to match those four.
      form.Device.Textures.push_back(t);
    }
    form.Show.TextureCount = 4;
    D3DXCreateTexture(form.Device.D3DDevice.Get(), 512, 256, 0, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                      D3DPOOL_DEFAULT, form.Device.R2TTexture.Put());
    form.Show.ParamBorders[FieldParam("ScreenCopyMode")].MaxVal = 9;
    form.Controls.bbfx.Checked = true;
    form.Controls.Sound.Checked = false;
    std::string message;
    // One geometry build during construction, so every benchmark starts from a built form rather
    // than paying for the first build in its loop.
    form.BuildGeometry(0, 0, 1, 1, 1, message);
  }
  // Shutdown runs in the destructor body, before any member is destroyed, so the form still has
  // its host and recorder.
  ~BenchEngine() { form.Shutdown(); }

  // Declaration order matters here. Host and rec are constructed before form, which takes host and
  // whose device is created on rec in the constructor body. Form is also destroyed first.
  testing::FakeHost host;
  std::shared_ptr<gfx::recording::Recorder> rec = std::make_shared<gfx::recording::Recorder>();
  TForm1 form;
};

// An entry that uses everything: fog, overlays, shells, particles, copies,
// render-to-texture with a grid of screen copies, an effect, the frame overlay.
TScene1Frame BusyFrame() {
  TScene1Frame f;
  // Zeroing the whole frame means every field not set below is 0.
  std::memset(&f, 0, sizeof f);
  f.WindowEnd = 100000;
  f.SceneTime = 12345;
  f.ShapeKind = 6;
  f.ShapeBoxMode = 2;  // rebuilds every frame
  f.ShapeParam1 = 0.3f;
  f.ShapeParam2 = 0.7f;
  f.ShapeParam3 = 1.1f;
  f.ZEnable = 1;
  f.ClearTarget = f.ClearZBuffer = 1;
  f.ObjectTexture = 1;
  f.CopyScale = 0.5f;
  f.SrcBlend = 5;
  f.DestBlend = 6;
  f.ObjectVisible = 1;
  f.ShellCount = 4;
  f.ShellScaleOffset = 0.2f;
  f.ShellPrimitiveType = gfx::D3DPT_LINESTRIP;
  f.CameraPath = 1;
  f.Overlay1Alpha = 200;
  f.Overlay1Mode = 3;
  f.Overlay1ScaleX = f.Overlay1ScaleY = 1;
  f.Overlay1PlainBlend = 1;
  f.Overlay2Enable = 1;
  f.Overlay2Alpha = 100;
  f.Overlay2Mode = 2;
  f.Overlay2ScaleX = f.Overlay2ScaleY = 1;
  f.CopyCount = 50;
  f.CopyMotion = 2;
  f.CopyBlendMode = 3;
  f.ParticleTexture = 2;
  f.ParticleLayerCount = 8;
  f.ParticleSize = 0.2f;
  f.ParticleSpread = 2;
  f.ParticleWaveX = f.ParticleWaveY = f.ParticleWaveZ = 0.4f;
  f.ScreenCopyMode = 5;
  f.ScreenCopyCount = 4;
  f.RenderToTexture = 1;
  f.RenderTextureSize = 8;
  f.CinemaBorders = 1;
  f.TextureOnObject = 1;
  f.CopiesOnScreen = 1;
  f.ParticlesOnScreen = 1;
  f.TexCoordMode = 2;
  f.ParticleSrcBlend = 5;
  f.ParticleDestBlend = 2;
  f.ObjectPrimitiveType = gfx::D3DPT_TRIANGLESTRIP;
  f.FillMode = 3;
  f.ShadeMode = 2;
  f.BlendOp = 1;
  f.FogEnable = 1;
  f.FogTableMode = 3;
  f.FogEnd = 10;
  f.BbfxMode = 5;
  f.BbfxSpan = 1;
  f.BbfxValue = 10;
  f.BbfxInterval = 3;
  f.FrameOverlay = 1;
  f.FrameOverlayAlpha = 80;
  return f;
}

void BM_BuildGeometry(benchmark::State& state) {
  BenchEngine engine;
  std::string message;
  float p = 0;
  for (auto _ : state) {
    p += 0.001f;  // new arguments every time: a real rebuild
    engine.form.BuildGeometry(6, 0, p, 0.7f, 1.1f, message);
    // Clearing the recorder's call log each iteration keeps it from growing across the run.
    engine.rec->ClearCalls();
  }
}
BENCHMARK(BM_BuildGeometry);

void BM_RenderFrame(benchmark::State& state) {
  BenchEngine engine;
  const TScene1Frame frame = BusyFrame();
  for (auto _ : state) {
    // The running time advances 16 ms a pass, about one 60 fps frame, so time-driven parts of the
    // frame change between passes.
    engine.form.Clock.runningTime += 16;
    engine.form.RenderFrame(frame);
    engine.rec->ClearCalls();
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

struct BbfxInput {
  // The three values are passed to ApplyBackBufferFx in this order: interval, span, value.
  uint16_t interval, span, value;
};
// Heavy but typical settings: every row a band, full-width bars, every unit walked.
constexpr BbfxInput kBbfxInputs[7] = {{},         {1, 1, 3},  {1, 100, 128},   {1, 50, 4},
                                      {0, 1, 80}, {3, 1, 20}, {0x8080, 1, 255}};

void BM_Bbfx(benchmark::State& state) {
  const auto mode = static_cast<uint8_t>(state.range(0));
  std::vector<uint8_t> memory(kAreaBytes);
  // The bytes vary along the buffer, so no effect runs on a uniform picture. Bits 24 to 31 of each
  // index times the constant are kept.
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  const BbfxArea area{memory.data(), kWidth, kHeight, kPixelBytes};
  const BbfxInput& in = kBbfxInputs[mode];
  for (auto _ : state) {
    ApplyBackBufferFx(area, mode, in.interval, in.span, in.value);
    benchmark::DoNotOptimize(memory.data());
    benchmark::ClobberMemory();
  }
  // Reporting 921,600 bytes per iteration puts each effect's throughput on the same scale as
  // BM_Memmove.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kAreaBytes);
}
// DenseRange(1, 6) runs the benchmark once for each mode from 1 to 6, read back through
// state.range(0).
BENCHMARK(BM_Bbfx)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

void BM_Memmove(benchmark::State& state) {
  // The 64 spare bytes keep the source range inside the buffer: 12 + 921,600 is at most 921,664.
  // Memmove copes with the two ranges overlapping.
  std::vector<uint8_t> memory(kAreaBytes + 64);
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i);
  for (auto _ : state) {
    std::memmove(memory.data(), memory.data() + 12, kAreaBytes);
    benchmark::DoNotOptimize(memory.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kAreaBytes);
}
BENCHMARK(BM_Memmove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rv3

// The library's macro supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
