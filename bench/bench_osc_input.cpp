// The OSC input under load, in one run of 10 s: a client on loopback sends
// 1,000 parameter messages a second while a loop of 60 turns a second takes
// them, as the application loop does before it draws. Counters: messages lost,
// the p99 and worst time from a message's arrival (the reader's own stamp) to
// the end of the turn that applied it, and the longest turn's OSC work against
// the median turn's, and the p99 of the period between turns (how late a
// busy machine wakes the loop). The drawing itself is not part of it
// (bench_render).
#include <benchmark/benchmark.h>
#include <lo/lo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/engine_clock.h"
#include "core/show_data.h"
#include "live/live_osc.h"
#include "support/recording_sink.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes every action, as the tweak session would, and keeps the value.
class CountingControl final : public rv3::LiveControl {
 public:
  rv3::ControlOutcome Apply(const rv3::ControlAction& action) override {
    value_ = action.Value;
    return {true, {}};
  }
  std::optional<double> CurrentValue(rv3::ControlVerb, int) const override { return value_; }
  void TempoChanged(const rv3::TempoReading&) override {}
  void SetTapHandler(std::function<void(uint32_t)>) override {}

 private:
  double value_ = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_OscThousandPerSecond(benchmark::State& state) {
  constexpr int kSeconds = 10, kPerSecond = 1000;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  for (auto _ : state) {
    rv3::ShowData show;
    for (int i = 0; i < rv3::kParamCount; ++i)
      show.ParamBorders[i] = {"sing value " + std::to_string(i), 0, 100, "c"};
    rv3::EngineClock clock;
    rv3::testing::RecordingSink log;
    CountingControl control;
    std::string error;
    auto endpoint = rv3::OscEndpoint::Open("127.0.0.1", 0, error);
    if (!endpoint) return state.SkipWithError(error.c_str());
    rv3::LiveOsc osc(*endpoint, control, show, clock, log);

    std::atomic<bool> sending{true};
    std::thread client([&] {
      lo_address to = lo_address_new("127.0.0.1", std::to_string(endpoint->Port()).c_str());
      auto next = Clock::now();
      for (int n = 0; n < kSeconds * kPerSecond; ++n) {
        lo_send(to, "/rv3/param/value_7", "f", float(n % 100));
        next += std::chrono::microseconds(1000000 / kPerSecond);
        std::this_thread::sleep_until(next);
      }
      lo_address_free(to);
      sending = false;
    });
    std::vector<double> latencyMs, turnMs, periodMs;
    auto frame = Clock::now();
    auto lastStart = frame;
    while (sending || osc.Applied() < uint64_t(kSeconds * kPerSecond)) {
      const auto start = Clock::now();
      periodMs.push_back(std::chrono::duration<double, std::milli>(start - lastStart).count());
      lastStart = start;
      osc.Poll();
      const auto end = Clock::now();
      turnMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      for (auto arrival : osc.LastArrivals())
        latencyMs.push_back(std::chrono::duration<double, std::milli>(end - arrival).count());
      frame += kFrame;
      std::this_thread::sleep_until(frame);
      if (!sending && Clock::now() - frame > std::chrono::seconds(1)) break;
      if (!sending &&
          osc.Applied() + osc.Refusals()[int(rv3::OscRefusal::Flood)] >= uint64_t(kSeconds * kPerSecond))
        break;
    }
    client.join();
    state.counters["lost"] = double(kSeconds * kPerSecond) - double(osc.Applied());
    state.counters["p99_arrival_to_turn_ms"] = Percentile(latencyMs, 0.99);
    state.counters["worst_arrival_to_turn_ms"] = Percentile(latencyMs, 1.0);
    state.counters["median_turn_ms"] = Percentile(turnMs, 0.5);
    state.counters["worst_turn_ms"] = Percentile(turnMs, 1.0);
    // How late the loop's own turns came (a busy machine wakes it late).
    state.counters["p99_turn_period_ms"] = Percentile(periodMs, 0.99);
    state.counters["frame_ms"] = 16.667;
  }
}
BENCHMARK(BM_OscThousandPerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
