// The tempo and beat read from a MIDI clock at 120 bpm after two bars, on
// pulse times as they arrive through JACK (handed on at the end of a 64-frame
// period at 48 kHz, plus up to 0.5 ms of the sender's own scheduling), and
// the cost of one pulse. Counters: bpm_error (bpm), phase_error_ms (the
// distance of the read beat from the sender's), worst over 100 runs with
// different jitter and start times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/beats/clock_tempo.h"

namespace {

using rv3::beats::ClockTempo;
using rv3::beats::kClockPulsesPerBeat;

constexpr double kBpm = 120.0;
constexpr double kBeatMs = 60000.0 / kBpm;
constexpr double kPeriodMs = 64.0 / 48.0;
constexpr int kTwoBars = 8 * kClockPulsesPerBeat;

// The arrival times of two bars of pulses sent from `start`.
std::vector<double> ArrivalTimes(double start, std::mt19937& random) {
  std::uniform_real_distribution<double> late(0.0, 0.5);
  std::vector<double> times;
  for (int i = 0; i < kTwoBars; ++i) {
    const double sent = start + i * kBeatMs / kClockPulsesPerBeat + late(random);
    times.push_back(std::ceil(sent / kPeriodMs) * kPeriodMs);
  }
  return times;
}

void BM_ClockTempoAfterTwoBars(benchmark::State& state) {
  std::mt19937 random(2026);
  double worstBpm = 0.0, worstPhase = 0.0;
  for (int run = 0; run < 100; ++run) {
    const double start = 1000.0 + run * 7.31;
    ClockTempo clock;
    clock.Start();
    for (double t : ArrivalTimes(start, random)) clock.Pulse(t);
    const auto grid = clock.Grid();
    worstBpm = std::max(worstBpm, std::fabs(grid.bpm - kBpm));
    const double gap = std::fmod(std::fabs(grid.firstBeatMs - start), kBeatMs);
    worstPhase = std::max(worstPhase, std::min(gap, kBeatMs - gap));
  }
  const std::vector<double> times = ArrivalTimes(1000.0, random);
  for (auto _ : state) {
    ClockTempo clock;
    for (double t : times) clock.Pulse(t);
    benchmark::DoNotOptimize(clock.Grid());
  }
  state.counters["bpm_error"] = worstBpm;
  state.counters["phase_error_ms"] = worstPhase;
  state.counters["pulses"] =
      benchmark::Counter(double(state.iterations()) * kTwoBars, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClockTempoAfterTwoBars);

}  // namespace

BENCHMARK_MAIN();
