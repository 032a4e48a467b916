// A performance recorded: the main thread's cost per 60 fps frame while
// 1,000 events a second are recorded (17 or 16 a frame, with the save
// every two seconds, whose writing is the saver thread's: the main thread's
// part of it is also counted apart, and the worst frame), and the file's size
// after a minute of two performances: 1,000 parameter changes a second, and
// a realistic one (a knob turned at 60 Hz, a morph every five seconds).
// And a busy take played back frame by frame: the cost of a frame's state
// worked out from the snapshot, against the cursor that goes on from the
// last frame's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "live/recorder.h"
#include "performance/recording_play.h"
#include "scene/borders_file.h"
#include "scene/data_file_names.h"
#include "scene/preset_file.h"
#include "support/recording_sink.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kFramesPerMinute = 3600;

// The control under the recorder applies everything at no cost: only the
// recorder's own work is measured.
class AppliedControl final : public rv3::LiveControl {
 public:
  rv3::ControlOutcome Apply(const rv3::ControlAction&) override { return rv3::AppliedOutcome(); }
  std::optional<double> CurrentValue(rv3::ControlVerb, int) const override { return std::nullopt; }
  void TempoChanged(const rv3::TempoReading&) override {}
  void SetTapHandler(std::function<void(uint32_t)>) override {}
};

struct Show {
  rv3::ShowData data;
  rv3::TScene1ParamIArray preset{};
  bool Read() {
    const std::string folder = RV3_SOURCE_DIR "/data";
    rv3::testing::RecordingSink sink;
    return rv3::LoadParamBorders(data, sink, rv3::BordersPrefix(folder)) &&
           rv3::ReadScenePresetFile(rv3::PresetPrefix(folder) + "1.txt", preset) == 0;
  }
};

// One recording into a scratch file, the running time driven by the caller.
struct Session {
  explicit Session(const Show& show)
      : file((std::filesystem::temp_directory_path() /
              ("rv3-bench-recorder-" + std::to_string(std::random_device{}()) + ".live.txt"))
                 .string()) {
    rv3::RecorderHooks hooks;
    hooks.RunningMs = [this] { return runningMs; };
    hooks.Snapshot = [&show] {
      rv3::RecordingSnapshot s;
      s.Bpm = 120;
      s.Preset = show.preset;
      return s;
    };
    hooks.NewFile = [this] { return file; };
    hooks.Morph = [this] { return &morph; };
    recorder.emplace(control, show.data.ParamBorders, std::move(hooks));
  }
  ~Session() {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }

  std::string file;
  uint32_t runningMs = 0;
  rv3::PresetMorph morph;
  AppliedControl control;
  std::optional<rv3::Recorder> recorder;
};

// Parameter changes spread over all parameters, each inside its borders.
rv3::ControlAction Change(const rv3::TScene1ParamBorders& borders, long n) {
  const int p = int(n % rv3::kParamCount);
  const auto& b = borders[size_t(p)];
  const double t = double((n * 37) % 1000) / 999.0;
  return {rv3::ControlVerb::SetBase, p, b.MinVal + (double(b.MaxVal) - b.MinVal) * t};
}

// What a performance does in frame f (1 to 3600) of its minute, through the
// session's recorder.
using Performance = void (*)(Session& s, const Show& show, int frame);

// 1,000 parameter changes a second: one an elapsed millisecond.
void Busy(Session& s, const Show& show, int f) {
  for (long n = long((f - 1) * kFrameMs); n < long(f * kFrameMs); ++n)
    s.recorder->Apply(Change(show.data.ParamBorders, n));
}

// One knob swept back and forth at 60 Hz the whole minute, and a morph every
// five seconds (four beats at 120 bpm on the next bar).
void Realistic(Session& s, const Show& show, int f) {
  const rv3::TScene1ParamBorder& knob = show.data.ParamBorders[0];
  const double t = double(f % 240) / 240.0;
  s.recorder->Apply({rv3::ControlVerb::SetBase, 0, knob.MinVal + (double(knob.MaxVal) - knob.MinVal) * t});
  if (f % 300 != 0) return;
  s.morph = {show.preset, show.preset, double(s.runningMs) + 500.0, 2000.0, rv3::MorphCurve::Linear};
  s.recorder->Apply({rv3::ControlVerb::Morph, (f / 300) % 8, 4, double(rv3::MorphStart::NextBar)});
}

// Each iteration records one minute frame by frame as the main loop would:
// the frame's events applied through the recorder, then its Frame(), which
// saves the whole recording every two seconds. The frame's cost is the
// time of both; a save's is the time of the Frame() that saved.
void BM_RecordOneMinute(benchmark::State& state, Performance perform) {
  Show show;
  if (!show.Read()) {
    state.SkipWithError("the bundled show's borders or preset did not read");
    return;
  }
  double frameSeconds = 0, worstFrameSeconds = 0, saveSeconds = 0, lastSaveSeconds = 0, formatSeconds = 0;
  long saves = 0, frames = 0;
  uintmax_t bytes = 0;
  size_t events = 0;
  for (auto _ : state) {
    Session s(show);
    uint32_t lastSave = 0;
    s.recorder->Start(0);
    for (int f = 1; f <= kFramesPerMinute; ++f) {
      const uint32_t ticks = s.runningMs = uint32_t(f * kFrameMs);
      // The recorder's own rule: a save once two seconds have passed.
      const bool savesNow = ticks - lastSave >= rv3::Recorder::kSaveEveryMs;
      if (savesNow) lastSave = ticks;
      const auto start = Clock::now();
      perform(s, show, f);
      const auto applied = Clock::now();
      s.recorder->Frame(ticks);
      const auto end = Clock::now();
      frameSeconds += std::chrono::duration<double>(end - start).count();
      worstFrameSeconds = std::max(worstFrameSeconds, std::chrono::duration<double>(end - start).count());
      if (savesNow) {
        lastSaveSeconds = std::chrono::duration<double>(end - applied).count();
        saveSeconds += lastSaveSeconds;
        ++saves;
      }
      ++frames;
    }
    events = s.recorder->Current().Events.size();
    // The save's text alone, apart from writing it and flushing it to disk.
    const auto formatStart = Clock::now();
    benchmark::DoNotOptimize(rv3::FormatRecording(s.recorder->Current(), show.data.ParamBorders));
    formatSeconds = std::chrono::duration<double>(Clock::now() - formatStart).count();
    s.recorder->Stop();
    bytes = std::filesystem::file_size(s.file);
  }
  state.counters["events"] = double(events);
  state.counters["frame_ms"] = 1e3 * frameSeconds / double(frames);
  state.counters["frame_ms_worst"] = 1e3 * worstFrameSeconds;
  state.counters["frame_ms_without_saves"] = 1e3 * (frameSeconds - saveSeconds) / double(frames);
  state.counters["save_ms_mean"] = saves ? 1e3 * saveSeconds / double(saves) : 0.0;
  state.counters["save_ms_at_1_minute"] = 1e3 * lastSaveSeconds;
  state.counters["format_ms_at_1_minute"] = 1e3 * formatSeconds;
  state.counters["file_kB_per_minute"] = double(bytes) / 1024.0;
}
// A minute's busy take, 60,000 events: a parameter change every millisecond
// and a morph to one of `presets` show presets every five seconds.
rv3::Recording BusyTake(const Show& show, int presets) {
  rv3::Recording take;
  take.Snapshot.Bpm = 120;
  take.Snapshot.Preset = show.preset;
  for (long n = 0; n < 60000; ++n) {
    rv3::RecordedEvent e;
    e.Ms = uint32_t(n);
    e.Action = Change(show.data.ParamBorders, n);
    if (n % 5000 == 4999) {
      e.Action = {rv3::ControlVerb::Morph, int(n / 5000) % presets, 4};
      e.MorphStartMs = double(n) + 500.0;
      e.MorphLengthMs = 2000.0;
    }
    take.Events.push_back(e);
  }
  return take;
}

// Each iteration plays the take's minute at 60 fps: every frame through one
// cursor, and every 60th frame worked out afresh from the snapshot (as each
// frame was before the cursor; every frame would take minutes).
void BM_PlayBusyTake(benchmark::State& state) {
  Show show;
  std::vector<rv3::TScene1ParamIArray> presets(8);
  const std::string folder = RV3_SOURCE_DIR "/data";
  bool read = show.Read();
  for (size_t i = 0; i < presets.size(); ++i)
    read = read &&
           rv3::ReadScenePresetFile(rv3::PresetPrefix(folder) + std::to_string(i) + ".txt", presets[i]) == 0;
  if (!read) {
    state.SkipWithError("the bundled show's borders or presets did not read");
    return;
  }
  const rv3::Recording take = BusyTake(show, int(presets.size()));
  const rv3::TScene1ParamBorders& borders = show.data.ParamBorders;
  double snapshotSeconds = 0, cursorSeconds = 0, worstCursorSeconds = 0;
  long snapshotFrames = 0, cursorFrames = 0;
  for (auto _ : state) {
    rv3::RecordingCursor cursor(take);
    for (int f = 1; f <= kFramesPerMinute; ++f) {
      const double ms = f * kFrameMs;
      const auto start = Clock::now();
      benchmark::DoNotOptimize(cursor.At(ms, presets, borders));
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      cursorSeconds += seconds;
      worstCursorSeconds = std::max(worstCursorSeconds, seconds);
      ++cursorFrames;
      if (f % 60 != 0) continue;
      const auto again = Clock::now();
      benchmark::DoNotOptimize(rv3::RecordedStateAt(take, ms, presets, borders));
      snapshotSeconds += std::chrono::duration<double>(Clock::now() - again).count();
      ++snapshotFrames;
    }
  }
  state.counters["events"] = double(take.Events.size());
  state.counters["frame_ms_from_snapshot"] = 1e3 * snapshotSeconds / double(snapshotFrames);
  state.counters["frame_ms_cursor"] = 1e3 * cursorSeconds / double(cursorFrames);
  state.counters["frame_ms_cursor_worst"] = 1e3 * worstCursorSeconds;
}
BENCHMARK(BM_PlayBusyTake)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_CAPTURE(BM_RecordOneMinute, busy_1000_events_a_second, Busy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_RecordOneMinute, realistic_knob_and_morphs, Realistic)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
