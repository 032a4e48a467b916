// What the music's reactions cost: measuring the bands of a generated
// three-minute drum loop once (on the worker, against 1 % of the music's
// length), and drawing a preset's 20 reactions into a frame record at one
// running time (on the main loop, against 0,05 ms).
#include <benchmark/benchmark.h>

#include "platform/beats/band_analysis.h"
#include "render/reactions.h"
#include "support/drum_loop.h"

namespace {

using rv3::testing::kDrumLoopRate;

// 96 bars of 4 beats at 128 bpm and the lead-in: three minutes.
const std::vector<float>& ThreeMinutes() {
  static const std::vector<float> music = [] {
    rv3::testing::DrumLoop loop;
    loop.bpm = 128.0;
    loop.firstBeatSeconds = 0.4;
    loop.bars = 96;
    return rv3::testing::MakeDrumLoop(loop, kDrumLoopRate);
  }();
  return music;
}

void BM_AnalyseThreeMinutes(benchmark::State& state) {
  const std::vector<float>& music = ThreeMinutes();
  for (auto _ : state) benchmark::DoNotOptimize(rv3::beats::AnalyseMusicBands(music, kDrumLoopRate));
  state.counters["music_s"] = static_cast<double>(music.size()) / kDrumLoopRate;
}
BENCHMARK(BM_AnalyseThreeMinutes)->Unit(benchmark::kMillisecond);

void BM_TwentyReactionsAtOneTime(benchmark::State& state) {
  const rv3::beats::MusicBands bands = rv3::beats::AnalyseMusicBands(ThreeMinutes(), kDrumLoopRate);
  rv3::beats::BarGrid bars;
  bars.Grid = {128.0, 400.0, true};
  rv3::TScene1ParamBorders borders;
  for (auto& b : borders) b = {"sing", -1000.0f, 1000.0f, ""};
  std::vector<rv3::Reaction> reactions;
  for (int i = 0; i < 20; ++i)
    reactions.push_back({i * 4 % rv3::kParamCount,
                         static_cast<rv3::ReactionSource>(i % rv3::kReactionSourceCount), 1.5f, 5.0f,
                         120.0f});
  const rv3::MusicReactions music = rv3::PrepareReactions(reactions, bands, bars);
  rv3::TScene1Frame frame{};
  double ms = 0.0;
  for (auto _ : state) {
    rv3::ApplyReactions(music, ms, borders, frame);
    benchmark::DoNotOptimize(frame);
    ms += 1000.0 / 60.0;
    if (ms > 179000.0) ms = 0.0;
  }
}
BENCHMARK(BM_TwentyReactionsAtOneTime)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
