// Export throughput on the bundled show with real OpenGL (Mesa) and a hidden
// window, on the same 240 frames from 20 s on:
// - RenderOnly: rendered and read back, then discarded;
// - ExportH264: rendered, read back, queued to the encoder thread and written
//   as H.264 (the queue drained and the file finished inside the measured
//   time);
// - EncodeOnly: the encoder alone, on 60 of those frames read back before the
//   measurement and given to it four times over.
// Frames per second is items_per_second; x_realtime_60 says how many times
// faster than a 60 fps show that is. The CPU column is the whole process's
// processor time per frame, all threads together: where the renderer and the
// encoder share a few cores, RenderOnly's and EncodeOnly's add up to what an
// export needs at the least.
//
//   SDL_VIDEODRIVER=offscreen ./build-rel/bench/bench_export
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/export/encoder_thread.h"
#include "app/export/frame_grabber.h"
#include "app/export/frame_queue.h"
#include "app/export/media_writer.h"
#include "app/export/run_export.h"
#include "app/headless/headless_show.h"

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
const char* const kFile = "bench.mp4";

enum class Work { RenderOnly, Export, EncodeOnly };

std::unique_ptr<MediaWriter> OpenH264(Size size, benchmark::State& state) {
  MediaSettings settings;
  settings.width = size.Width;
  settings.height = size.Height;
  settings.fps = kFps;
  std::string error;
  std::unique_ptr<MediaWriter> writer = OpenVideoFile(kFile, OutputKind::Mp4, settings, error);
  if (!writer) state.SkipWithError(error.c_str());
  return writer;
}

void Measure(benchmark::State& state, Work work) {
  const Size size{int(state.range(0)), int(state.range(1))};
  sound::SoundLibrary& sound = Setup();
  std::unique_ptr<FrameGrabber> grabber;
  HeadlessShow show(sound, 32, [&](gfx::IDirect3DDevice8& device) { grabber->Capture(device); });
  show.Start({}, 0, size);

  // The encoder's frames, rendered and read back before the measurement.
  constexpr int kHeldFrames = 60;
  FrameQueue queue(kHeldFrames);
  std::vector<FramePixels> held;
  if (work == Work::EncodeOnly) {
    grabber = std::make_unique<FrameGrabber>(&queue);
    for (int i = 0; i < kHeldFrames; ++i) show.DrawAt(ExportFrameTime(kFirstFrame, kFps, i));
    grabber->Flush();
    queue.Close();
    while (std::optional<FramePixels> f = queue.Pop()) held.push_back(std::move(*f));
  }

  std::unique_ptr<MediaWriter> writer;
  std::unique_ptr<EncoderThread> encoder;
  if (work != Work::RenderOnly && !(writer = OpenH264(size, state))) return;
  if (work == Work::Export) encoder = std::make_unique<EncoderThread>(*writer, nullptr, kFps);
  grabber = std::make_unique<FrameGrabber>(encoder ? &encoder->Queue() : nullptr);
  long long frame = 0;
  for (auto _ : state) {
    if (work == Work::EncodeOnly)
      writer->WriteFrame(held[size_t(frame++ % kHeldFrames)]);
    else
      show.DrawAt(ExportFrameTime(kFirstFrame, kFps, frame++));
    if (frame == (long long)state.max_iterations) {
      // The reads still pending and the frames the encoder still holds
      // belong to the measured work: the last frame ends with the file.
      grabber->Flush();
      if (encoder) encoder->Stop();
      if (writer) writer->Finish();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["x_realtime_60"] =
      benchmark::Counter(double(state.iterations()) / kFps, benchmark::Counter::kIsRate);
  grabber.reset();
  show.Shutdown();
  fs::remove(kFile);
}

void BM_RenderOnly(benchmark::State& state) { Measure(state, Work::RenderOnly); }
void BM_ExportH264(benchmark::State& state) { Measure(state, Work::Export); }
void BM_EncodeOnly(benchmark::State& state) { Measure(state, Work::EncodeOnly); }

// The same 240 frames (four seconds of the show) in every case, at both sizes.
void SameFramesAtBothSizes(benchmark::internal::Benchmark* b) {
  constexpr int kFrames = 240;
  b->Args({640, 480})
      ->Args({1280, 720})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MeasureProcessCPUTime()
      ->Iterations(kFrames);
}
BENCHMARK(BM_RenderOnly)->Apply(SameFramesAtBothSizes);
BENCHMARK(BM_ExportH264)->Apply(SameFramesAtBothSizes);
BENCHMARK(BM_EncodeOnly)->Apply(SameFramesAtBothSizes);

}  // namespace
}  // namespace rv3

BENCHMARK_MAIN();
