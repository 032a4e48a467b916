// What live reload costs the show's frames: the look at the data folder
// between looks (every frame), one look at the bundled show's folder (a few
// times a second) and, for scale, one frame's worth of the two at 60 frames a
// second with a look every 250 ms. Run from the repository's root or with the
// bundled data/ in the working folder.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "scene/data_folder_watch.h"

namespace {

const char* DataFolder() {
  static const std::string folder =
      std::filesystem::is_directory("data") ? "data" : std::string(RV3_SOURCE_DIR) + "/data";
  return folder.c_str();
}

// Every frame but a few a second: the interval has not passed.
void BM_WatchBetweenLooks(benchmark::State& state) {
  rv3::DataFolderWatch watch(DataFolder(), 0, 250);
  uint32_t now = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(watch.Poll(now));
    now = now % 200 + 1;  // always inside the interval
  }
}
BENCHMARK(BM_WatchBetweenLooks);

// One look: the folder listed, every file's time and size compared.
void BM_WatchOneLook(benchmark::State& state) {
  rv3::DataFolderWatch watch(DataFolder(), 0, 250);
  uint32_t now = 0;
  for (auto _ : state) benchmark::DoNotOptimize(watch.Poll(now += 250));
}
BENCHMARK(BM_WatchOneLook)->Unit(benchmark::kMicrosecond);

// Frames at 60 a second for a while: the average cost a frame pays.
void BM_WatchPerFrameAt60Fps(benchmark::State& state) {
  rv3::DataFolderWatch watch(DataFolder(), 0, 250);
  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    benchmark::DoNotOptimize(watch.Poll(frame * 1000 / 60));
  }
}
BENCHMARK(BM_WatchPerFrameAt60Fps);

}  // namespace

BENCHMARK_MAIN();
