// Drum loops made for the beat tests: a kick on every beat, a hi-hat half-way
// between beats and a bass note on the first beat of each bar, after a lead-in
// of silence so that the first beat does not fall at zero.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rv3::testing {

// The rate the beat tests make their loops at: a CD's.
inline constexpr int kDrumLoopRate = 44100;

struct DrumLoop {
  double bpm = 120.0;
  double firstBeatSeconds = 0.0;
  int bars = 16;
  int beatsPerBar = 4;

  double BeatSeconds() const { return 60.0 / bpm; }
  int Beats() const { return bars * beatsPerBar; }
  double BeatTime(int beat) const { return firstBeatSeconds + beat * BeatSeconds(); }
};

namespace drum_loop_detail {

inline void Add(std::vector<float>& out, int rate, double at, const std::vector<float>& sound) {
  const size_t start = static_cast<size_t>(std::lround(at * rate));
  for (size_t i = 0; i < sound.size() && start + i < out.size(); ++i) out[start + i] += sound[i];
}

// A sine gliding down from 150 Hz to 50 Hz, fading over a quarter second.
inline std::vector<float> Kick(int rate) {
  std::vector<float> s(static_cast<size_t>(0.3 * rate));
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += 2.0 * M_PI * (50.0 + 100.0 * std::exp(-t / 0.03)) / rate;
    s[i] = static_cast<float>(0.8 * std::exp(-t / 0.12) * std::sin(phase));
  }
  return s;
}

// Differentiated noise (bright), over in 60 ms.
inline std::vector<float> HiHat(int rate) {
  std::vector<float> s(static_cast<size_t>(0.06 * rate));
  uint32_t seed = 12345;
  float last = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    const double t = static_cast<double>(i) / rate;
    s[i] = static_cast<float>(0.25 * std::exp(-t / 0.015)) * (noise - last);
    last = noise;
  }
  return s;
}

// A 55 Hz note with a soft attack that lasts most of a bar.
inline std::vector<float> Bass(int rate, double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / 0.8);
    s[i] = static_cast<float>(0.35 * envelope * std::sin(2.0 * M_PI * 55.0 * t));
  }
  return s;
}

}  // namespace drum_loop_detail

// The loop's mono samples, with a second of silence after its last bar.
inline std::vector<float> MakeDrumLoop(const DrumLoop& loop, int rate) {
  using namespace drum_loop_detail;
  const double seconds = loop.BeatTime(loop.Beats()) + 1.0;
  std::vector<float> out(static_cast<size_t>(seconds * rate));
  const auto kick = Kick(rate), hat = HiHat(rate);
  const auto bass = Bass(rate, 0.9 * loop.beatsPerBar * loop.BeatSeconds());
  for (int beat = 0; beat < loop.Beats(); ++beat) {
    Add(out, rate, loop.BeatTime(beat), kick);
    Add(out, rate, loop.BeatTime(beat) + 0.5 * loop.BeatSeconds(), hat);
    if (beat % loop.beatsPerBar == 0) Add(out, rate, loop.BeatTime(beat), bass);
  }
  return out;
}

// Onsets held against the loop's kicks: each onset counts for at most one
// kick, the first one within [kick + earliest, kick + latest] seconds.
struct KickMatch {
  int KicksFound = 0;
  int FalseOnsets = 0;  // onsets near no kick
};

inline KickMatch MatchKicks(const DrumLoop& loop, const std::vector<double>& onsets, double earliest,
                            double latest) {
  std::vector<bool> matched(onsets.size(), false);
  KickMatch result;
  for (int beat = 0; beat < loop.Beats(); ++beat) {
    const double kick = loop.BeatTime(beat);
    for (size_t i = 0; i < onsets.size(); ++i)
      if (!matched[i] && onsets[i] >= kick + earliest && onsets[i] <= kick + latest) {
        matched[i] = true;
        ++result.KicksFound;
        break;
      }
  }
  result.FalseOnsets = static_cast<int>(std::count(matched.begin(), matched.end(), false));
  return result;
}

}  // namespace rv3::testing
