// A morph's cost per frame: all 94 parameters of the bundled show, from one
// of its presets to another, interpolated at a new running time each frame
// (continuous values smoothly, choices switching at the midpoint).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "performance/preset_morph.h"
#include "scene/borders_file.h"
#include "scene/data_file_names.h"
#include "scene/preset_file.h"
#include "support/recording_sink.h"

namespace {

void BM_PresetMorphFrame(benchmark::State& state, rv3::MorphCurve curve) {
  const std::string data = RV3_SOURCE_DIR "/data";
  rv3::ShowData show;
  rv3::testing::RecordingSink sink;
  rv3::PresetMorph morph;
  if (!rv3::LoadParamBorders(show, sink, rv3::BordersPrefix(data)) ||
      rv3::ReadScenePresetFile(rv3::PresetPrefix(data) + "1.txt", morph.From) != 0 ||
      rv3::ReadScenePresetFile(rv3::PresetPrefix(data) + "7.txt", morph.To) != 0) {
    state.SkipWithError("the bundled show's borders or presets did not read");
    return;
  }
  morph.StartMs = 1000;
  morph.LengthMs = 8 * 500.0;  // 8 beats at 120 bpm
  morph.Curve = curve;
  rv3::TScene1ParamIArray out = morph.From;
  double ms = morph.StartMs;
  for (auto _ : state) {
    rv3::MorphPresetInto(morph, ms, show.ParamBorders, out);
    benchmark::DoNotOptimize(out);
    ms += 16.6667;  // one frame at 60 fps, wrapping inside the morph
    if (ms >= morph.StartMs + morph.LengthMs) ms = morph.StartMs;
  }
}
BENCHMARK_CAPTURE(BM_PresetMorphFrame, linear, rv3::MorphCurve::Linear);
BENCHMARK_CAPTURE(BM_PresetMorphFrame, eased, rv3::MorphCurve::Eased);

}  // namespace

BENCHMARK_MAIN();
