// The timeline panel's main-thread cost per frame: one ImGui frame (NewFrame,
// the panel drawn into a 1280 x 720 window, Render to draw lists; nothing is
// sent to a GPU or presented) with the largest sequence (255 overlapping
// entries), 100 timing events, a beat grid and the waveform peaks of an hour
// of music at 10 ms a column. "Playing" moves the play head every frame; "Zooming"
// also zooms every frame, so the waveform's envelope is made again each time.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/tweak/timeline_panel.h"
#include "engine/form1.h"
#include "imgui.h"
#include "support/fake_host.h"
#include "tweak/engine_commands.h"
#include "tweak/tweak_session.h"

namespace rv3 {
namespace {

constexpr uint32_t kMusicMs = 3600 * 1000;

class QuietTweakHost : public TweakHost {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowOpenDialog(const std::string&, std::function<void(const std::string&)>) override {}
  std::string CurrentFolder() override { return "."; }
};

struct PanelBench {
  PanelBench() {
    form1.Show.TweakMode = true;
    form1.Show.DemoLength = kMusicMs;
    for (int i = 0; i < kMaxSeqEntries; ++i) {
      TScene1SeqEntry e;
      e.PresetIndex = uint8_t(i % 40);
      e.WindowStart = uint32_t(i) * (kMusicMs / kMaxSeqEntries);
      e.WindowEnd = e.WindowStart + 3 * (kMusicMs / kMaxSeqEntries);  // three deep everywhere
      form1.Show.SceneSeq.push_back(e);
    }
    for (int i = 0; i < kMaxTimingEvents; ++i)
      form1.Show.TimingEvents.push_back({uint32_t(i) * (kMusicMs / kMaxTimingEvents), {{"flash", 1, 2}}});
    session = std::make_unique<TweakSession>(
        TweakEngineParts{form1.Show,
                         form1.Clock,
                         form1.View,
                         form1.Random,
                         EngineCommands(form1.Show, form1, [] {}),
                         {form1.Show, form1.Device, form1.Screen, form1, form1.Controls.SceneSeqBox,
                          form1.TerminateRequested},
                         {}},
        tweakHost, DataFolderWatch("data", 0));
    panel = std::make_unique<TimelinePanel>(*session);
    MusicAnalysis& music = session->Music();
    TimelineBeats beats;
    beats.Grid = {128, 230, true};
    music.PublishBeats(beats);
    auto peaks = std::make_shared<WaveformPeaks>();
    peaks->MsPerColumn = 10;
    for (uint32_t c = 0; c < kMusicMs / 10; ++c) {
      peaks->Low.push_back(-0.2f - 0.7f * float((c * 7919) % 100) / 100);
      peaks->High.push_back(0.2f + 0.7f * float((c * 104729) % 100) / 100);
    }
    music.PublishPeaks(peaks);

    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.MousePos = ImVec2(640, 400);
  }
  ~PanelBench() { ImGui::DestroyContext(context); }

  void Frame() {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1280, 720));
    ImGui::Begin("##bench", nullptr, ImGuiWindowFlags_NoDecoration);
    panel->Draw(ImGui::GetContentRegionAvail().x, ImGui::GetContentRegionAvail().y);
    ImGui::End();
    ImGui::Render();
  }

  testing::FakeHost host;
  TForm1 form1{host};
  QuietTweakHost tweakHost;
  std::unique_ptr<TweakSession> session;
  std::unique_ptr<TimelinePanel> panel;
  ImGuiContext* context = nullptr;
};

void BM_TimelinePanelPlaying(benchmark::State& state) {
  PanelBench bench;
  bench.Frame();
  for (auto _ : state) {
    bench.form1.Clock.runningTime = (bench.form1.Clock.runningTime + 17) % kMusicMs;
    bench.Frame();
  }
  benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
  state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_TimelinePanelPlaying)->Unit(benchmark::kMicrosecond);

void BM_TimelinePanelZooming(benchmark::State& state) {
  PanelBench bench;
  bench.Frame();
  float wheel = 1;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 20 == 0) wheel = -wheel;  // in and out again, never stuck at a limit
    ImGui::GetIO().MouseWheel = wheel;
    bench.form1.Clock.runningTime = (bench.form1.Clock.runningTime + 17) % kMusicMs;
    bench.Frame();
  }
}
BENCHMARK(BM_TimelinePanelZooming)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rv3

BENCHMARK_MAIN();
