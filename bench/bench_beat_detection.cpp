// What finding the bundled music's beat grid costs, on the worker thread that
// runs it once per music file: the whole call from the file, and its parts
// (decoding, aubio's onsets, the fit). Run from the repository's root or with
// the bundled data/ in the working folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/beats/beat_detector.h"
#include "platform/sound/mono_samples.h"

namespace {

const std::string& MusicFile() {
  static const std::string file = std::filesystem::is_regular_file("data/music.ogg")
                                      ? "data/music.ogg"
                                      : std::string(RV3_SOURCE_DIR) + "/data/music.ogg";
  return file;
}

const rv3::sound::MonoSamples& Music() {
  static const rv3::sound::MonoSamples music = rv3::sound::DecodeMonoSamples(MusicFile()).value();
  return music;
}

void BM_DetectBarGridInFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rv3::beats::DetectBarGridInFile(MusicFile()));
}
BENCHMARK(BM_DetectBarGridInFile)->Unit(benchmark::kMillisecond);

void BM_DecodeMonoSamples(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rv3::sound::DecodeMonoSamples(MusicFile()));
}
BENCHMARK(BM_DecodeMonoSamples)->Unit(benchmark::kMillisecond);

void BM_DetectOnsets(benchmark::State& state) {
  const auto& music = Music();
  for (auto _ : state) benchmark::DoNotOptimize(rv3::beats::DetectOnsets(music.samples, music.rate));
}
BENCHMARK(BM_DetectOnsets)->Unit(benchmark::kMillisecond);

void BM_FitBeatGrid(benchmark::State& state) {
  const auto& music = Music();
  const auto onsets = rv3::beats::DetectOnsets(music.samples, music.rate);
  const double seconds = static_cast<double>(music.samples.size()) / music.rate;
  for (auto _ : state) benchmark::DoNotOptimize(rv3::beats::FitBeatGrid(onsets, seconds));
}
BENCHMARK(BM_FitBeatGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
