// The live input's latency: a click track read by SDL's disk audio driver as
// the capture device, a 60 Hz frame loop that takes the input's frames and
// samples as the show's does (started afresh and recorded from the show's
// start) and draws a reaction to its high onsets, and per click the time
// from the click entering the device to the first frame record that shows
// it, split into the device's buffer, the analysis (the wait for the windows
// that find the onset, and their FFT) and the frame loop. Run with
// SDL_AUDIODRIVER=disk (the track is its device).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/beats/live_input.h"
#include "render/show_reactions.h"
#include "support/click_track.h"

namespace {

using Clock = std::chrono::steady_clock;
using rv3::testing::kClickTrackRate;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

void BM_ClickToFrame(benchmark::State& state) {
  const rv3::testing::ClickTrack track = rv3::testing::MakeClickTrack(60, 0.3, 0.35);
  const auto file = std::filesystem::temp_directory_path() / "rv3_bench_clicks.raw";
  rv3::testing::WriteRawSamples(file, track.Samples);
  std::vector<double> buffer, analysis, frame, total;
  for (auto _ : state) {
    std::string error;
    const std::unique_ptr<rv3::beats::LiveInput> input = rv3::beats::LiveInput::Open(file.string(), error);
    if (!input) {
      state.SkipWithError(error.c_str());
      return;
    }
    const double rate = input->Format().Rate, block = input->Format().BufferFrames;
    rv3::TScene1ParamBorders borders;
    borders[0] = {"byte clear colour red", 0.0f, 255.0f, ""};
    rv3::ShowReactions reactions;
    reactions.SetReactions(0, {{0, rv3::ReactionSource::HighOnset, 200.0f, 0.0f, 100.0f}});
    input->StartFromHere();
    reactions.FollowLive(input->HopMs());
    // The samples the device gave before StartFromHere, found from the first
    // click among those kept: the analysis counts from there.
    std::uint64_t kept = 0;
    std::optional<std::uint64_t> skipped;
    std::size_t next = 0;  // the click not yet shown
    // The onset frame of the click not yet shown, once the analysis has found it.
    rv3::beats::TimedBandsFrame onset;
    bool found = false;
    std::uint64_t fed = 0;
    auto tick = Clock::now();
    while (fed < track.Samples.size() && next < track.ClickSamples.size()) {
      tick += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(tick);
      const std::vector<rv3::beats::TimedBandsFrame> frames = input->TakeFrames();
      const std::vector<float> samples = input->TakeSamples();
      if (!skipped) {
        const auto heard = std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; });
        if (heard != samples.end())
          skipped = track.ClickSamples[0] - (kept + static_cast<std::uint64_t>(heard - samples.begin()));
      }
      kept += samples.size();
      for (const rv3::beats::TimedBandsFrame& f : frames) {
        reactions.AdvanceLive(f.Frame.Values);
        fed = f.Frame.EndSample + skipped.value_or(0);
        if (!found && skipped && f.Frame.Values.Onset[3] && fed > track.ClickSamples[next]) {
          onset = f;
          found = true;
        }
      }
      rv3::TScene1Frame record{};
      reactions.Apply(0, 0.0, borders, record);
      if (!found || record.ClearRed < 100) continue;
      const double drawn = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      const double click = static_cast<double>(track.ClickSamples[next]);
      // Time on the device runs with its samples; the driver's own pace does not enter.
      const double blockEnd = std::ceil((click + 1.0) / block) * block;
      const double bufferMs = 1000.0 * (blockEnd - click) / rate;
      const double analysisMs =
          1000.0 * (static_cast<double>(onset.Frame.EndSample + *skipped) - blockEnd) / rate +
          1000.0 * (onset.AnalysedSeconds - onset.ArrivedSeconds);
      const double frameMs = 1000.0 * (drawn - onset.AnalysedSeconds);
      buffer.push_back(bufferMs);
      analysis.push_back(analysisMs);
      frame.push_back(frameMs);
      total.push_back(bufferMs + analysisMs + frameMs);
      found = false;
      ++next;
    }
  }
  std::filesystem::remove(file);
  state.counters["clicks"] = static_cast<double>(total.size());
  state.counters["buffer_p95_ms"] = Percentile(buffer, 0.95);
  state.counters["analysis_p95_ms"] = Percentile(analysis, 0.95);
  state.counters["frame_p95_ms"] = Percentile(frame, 0.95);
  state.counters["total_p95_ms"] = Percentile(total, 0.95);
  state.counters["total_p50_ms"] = Percentile(total, 0.5);
}
BENCHMARK(BM_ClickToFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
