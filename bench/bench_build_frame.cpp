// BuildFrame for one sequence entry per iteration: entry time, preset copy
// (94 labels into the working preset's storage) and the evaluation of 94
// parameters, a quarter of them oscillating, as a typical show preset has;
// then the same with 20 reactions of the preset to three minutes of music,
// and with the same reactions following a live input (the three frames of
// bands a 60 Hz frame takes, then the reactions applied).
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

// Three minutes of made-up bands at the analysis's hop: every band rising and
// falling at its own pace, an onset at each rise.
rv3::beats::MusicBands ThreeMinutesOfBands() {
  rv3::beats::MusicBands bands;
  bands.HopMs = 256.0 * 1000.0 / 44100.0;
  bands.Frames.resize(static_cast<size_t>(180000.0 / bands.HopMs));
  for (size_t k = 0; k < bands.Frames.size(); ++k)
    for (int b = 0; b < rv3::beats::kBandCount; ++b) {
      const size_t period = 40 + 17 * static_cast<size_t>(b);
      bands.Frames[k].Level[b] = static_cast<float>(k % period) / static_cast<float>(period);
      bands.Frames[k].Onset[b] = k % period == 0;
      bands.Frames[k].Loudness = 0.5f;
    }
  return bands;
}

// Arg 0: no reactions; arg 1: twenty reactions of the drawn preset; arg 2:
// the same reactions on a live input.
void BM_BuildFrame(benchmark::State& state) {
  rv3::ConsoleHost host;
  rv3::TForm1 form(host);
  for (int n = 0; n < rv3::kParamCount; ++n) form.Show.ParamBorders[n] = {"sing", -1000.0f, 1000.0f, ""};
  const rv3::beats::MusicBands bands = ThreeMinutesOfBands();
  if (state.range(0) >= 1) {
    std::vector<rv3::Reaction> reactions;
    for (int i = 0; i < 20; ++i)
      reactions.push_back({i * 4 % rv3::kParamCount,
                           static_cast<rv3::ReactionSource>(i % rv3::kReactionSourceCount), 1.5f, 5.0f,
                           120.0f});
    form.Reactions.SetReactions(1, reactions);
    rv3::beats::BarGrid bars;
    bars.Grid = {128.0, 400.0, true};
    form.Reactions.SetMusic(bands, bars);
    if (state.range(0) == 2) form.Reactions.FollowLive(bands.HopMs);
  }
  const bool live = state.range(0) == 2;
  std::size_t hop = 0;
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
    if (live)
      for (int k = 0; k < 3; ++k, hop = (hop + 1) % bands.Frames.size())
        form.Reactions.AdvanceLive(bands.Frames[hop]);
    form.Reactions.Apply(entry.PresetIndex, running, form.Show.ParamBorders, frame);
    benchmark::DoNotOptimize(frame);
    running = running < 179000 ? running + 16 : 0;
  }
}
BENCHMARK(BM_BuildFrame)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
