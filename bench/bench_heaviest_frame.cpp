// The frame time of the heaviest legal preset: the bundled show in a
// 640 x 480 window on the OpenGL backend, one entry whose every costly
// parameter sits at the top of its border (shells, copies, particle layers,
// screen copies, render-to-texture size, particle size) with every layer and
// effect switched on. One iteration is one whole frame of the main loop:
// clear, evaluation, the render pass, the back-buffer effect and Present.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "render/scene_frame_fields.h"
#include "support/gl_host.h"

namespace rv3 {
namespace {

int ParamOf(std::string_view field) {
  for (const FrameField& f : FrameFields())
    if (f.Name == field) return f.Param;
  return -1;
}

// Counts and sizes at the top of their borders, every layer and effect on.
TScene1ParamIArray HeaviestPreset(const ShowData& show) {
  TScene1ParamIArray p = show.ScenePresets.at(0);
  for (TScene1ParamInterface& param : p) param.OscForm = 0;
  for (const char* top : {"ShellCount", "CopyCount", "ParticleLayerCount", "ScreenCopyCount",
                          "RenderTextureSize", "ParticleSize", "BbfxMode", "BbfxSpan"}) {
    const int i = ParamOf(top);
    p[i].BaseVal = show.ParamBorders[i].MaxVal;
  }
  for (const char* on :
       {"ObjectVisible", "TextureOnObject", "CopiesOnScreen", "ParticlesOnScreen", "RenderToTexture",
        "Overlay2Enable", "Overlay2OnScreen", "FrameOverlay", "FogEnable", "LightingEnable", "SpecularEnable",
        "AlphaTestEnable", "ZEnable", "ClearTarget", "ClearZBuffer", "CinemaBorders"})
    p[ParamOf(on)].BaseVal = 1;
  p[ParamOf("BbfxInterval")].BaseVal = 1;  // an effect on every frame
  p[ParamOf("ScreenCopyMode")].BaseVal = 5;
  return p;
}

void BM_HeaviestLegalFrame(benchmark::State& state) {
  std::filesystem::current_path(RV3_SOURCE_DIR);  // the bundled show
  testing::GlHost host;
  if (!host.Open()) return state.SkipWithError("no OpenGL window");
  TForm1 form(host);
  form.FormCreate({});
  ChooseWindowed(form);
  auto& sizes = form.Controls.DisplayBoxWindowed.Items;
  form.Controls.DisplayBoxWindowed.ItemIndex =
      int(std::find(sizes.begin(), sizes.end(), "640x480") - sizes.begin());
  if (form.Controls.Sound.Checked) ClickCheck(form, form.Controls.Sound);
  form.startClick();
  if (!form.Device.D3DDevice) return state.SkipWithError("the show did not start");
  form.Show.ScenePresets.assign(1, HeaviestPreset(form.Show));
  form.Show.PresetCount = 1;
  TScene1SeqEntry entry;
  entry.WindowEnd = form.Show.DemoLength;
  entry.TimeFactor = 1;
  form.Show.SceneSeq.assign(1, entry);
  form.Show.SeqEntryCount = 1;
  uint32_t time = 1000;
  for (auto _ : state) {
    time = time + 16 < form.Show.DemoLength ? time + 16 : 1000;
    host.ticks = form.Clock.startTime + time;
    form.MainLoopIdle();
  }
  state.counters["abandoned"] = form.Clock.AbandonedFrames;
  state.counters["width"] = form.Screen.ScreenWidth;
  form.Shutdown();
}
BENCHMARK(BM_HeaviestLegalFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rv3

BENCHMARK_MAIN();
