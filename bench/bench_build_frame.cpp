// BuildFrame for one sequence entry per iteration: entry time, preset copy
// (94 labels into the working preset's storage) and the evaluation of 94
// parameters, a quarter of them oscillating, as a typical show preset has.
#include <benchmark/benchmark.h>

#include "app/host/console_host.h"
#include "engine/form1.h"
#include "render/entry_time.h"

namespace {

rv3::TScene1ParamIArray TypicalPreset(int seed) {
  rv3::TScene1ParamIArray preset;
  for (int i = 0; i < rv3::kParamCount; ++i) {
    rv3::TScene1ParamInterface& p = preset[i];
    p.Label = "sing typical parameter label " + std::to_string(i);
    p.BaseVal = static_cast<float>((i * 7 + seed) % 4);
    // About one parameter in four oscillates, with each of the six formulas.
    p.OscForm = i % 4 == 0 ? static_cast<uint8_t>(1 + (i / 4) % 6) : 0;
    p.Osc1 = 0.0001f * static_cast<float>(1 + i % 13);
    p.Osc2 = 0.5f + static_cast<float>(i % 3);
  }
  return preset;
}

void BM_BuildFrame(benchmark::State& state) {
  rv3::ConsoleHost host;
  rv3::TForm1 form(host);
  form.Show.ScenePresets = {TypicalPreset(0), TypicalPreset(1)};
  form.Show.PresetCount = 2;
  rv3::TScene1SeqEntry entry;
  entry.PresetIndex = 1;
  entry.WindowEnd = 60000;
  entry.TimeFactor = 1.5f;
  entry.TimeOffset = -1000;
  entry.TimeMod = 1;
  entry.ModFreq = 0.001f;
  entry.ModAmp = 200;
  rv3::TScene1Frame frame;
  uint32_t running = 0;
  for (auto _ : state) {
    const rv3::EntryTimes times = rv3::ComputeEntryTimes(entry, running);
    form.Clock.EntryTime = times.EntryTime;
    form.BuildFrame(entry.PresetIndex, entry.WindowStart, entry.WindowEnd, times.SceneTime, frame);
    benchmark::DoNotOptimize(frame);
    running += 16;
  }
}
BENCHMARK(BM_BuildFrame);

}  // namespace

BENCHMARK_MAIN();
