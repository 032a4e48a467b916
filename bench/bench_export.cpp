// Export throughput on the bundled show with real OpenGL (Mesa) and a hidden
// window: the same 240 frames from 20 s on rendered and read back, then
// either discarded (render only) or queued to the encoder thread and written
// as H.264 (the export, its queue drained and file finished inside the
// measured time). Frames per second is items_per_second; x_realtime_60 says how
// many times faster than a 60 fps show that is.
//
//   SDL_VIDEODRIVER=offscreen ./build-rel/bench/bench_export
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/export/encoder_thread.h"
#include "app/export/frame_grabber.h"
#include "app/export/media_writer.h"
#include "app/export/run_export.h"
#include "app/headless_show.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

// SDL and a working folder with a copy of the bundled data, once per run.
sound::SoundLibrary& Setup() {
  static std::unique_ptr<sound::SoundLibrary> sound = [] {
    const fs::path dir = fs::temp_directory_path() / ("rv3-bench-export-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir / "data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    return StartVideoAndSound();
  }();
  return *sound;
}

constexpr uint32_t kFirstFrame = 20000;  // into the show, where it is busy
constexpr int kFps = 60;

void Export(benchmark::State& state, bool encode) {
  const Size size{int(state.range(0)), int(state.range(1))};
  sound::SoundLibrary& sound = Setup();
  std::string error;
  std::unique_ptr<FrameGrabber> grabber;
  HeadlessShow show(sound, 32, [&](gfx::IDirect3DDevice8& device) { grabber->Capture(device); });
  show.Start({}, 0, size);
  std::unique_ptr<MediaWriter> writer;
  std::unique_ptr<EncoderThread> encoder;
  const std::string file = "bench.mp4";
  if (encode) {
    MediaSettings settings;
    settings.width = size.Width;
    settings.height = size.Height;
    settings.fps = kFps;
    writer = OpenVideoFile(file, OutputKind::H264Aac, settings, error);
    if (!writer) return state.SkipWithError(error.c_str());
    encoder = std::make_unique<EncoderThread>(*writer, nullptr, kFps);
  }
  grabber = std::make_unique<FrameGrabber>(encoder ? &encoder->Queue() : nullptr);
  long long frame = 0;
  for (auto _ : state) {
    show.DrawAt(ExportFrameTime(kFirstFrame, kFps, frame++));
    if (frame == (long long)state.max_iterations) {
      // The reads still pending and the frames the encoder still holds
      // belong to the measured work: the last frame ends with the file.
      grabber->Flush();
      if (encoder) {
        encoder->Stop();
        writer->Finish();
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["x_realtime_60"] =
      benchmark::Counter(double(state.iterations()) / kFps, benchmark::Counter::kIsRate);
  grabber.reset();
  show.Shutdown();
  fs::remove(file);
}

void BM_RenderOnly(benchmark::State& state) { Export(state, false); }
void BM_ExportH264(benchmark::State& state) { Export(state, true); }

// The same 240 frames (four seconds of the show) in every case.
constexpr int kFrames = 240;
BENCHMARK(BM_RenderOnly)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kFrames);
BENCHMARK(BM_ExportH264)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kFrames);

}  // namespace
}  // namespace rv3

BENCHMARK_MAIN();
