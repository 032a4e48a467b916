// Grid arithmetic in milliseconds on doubles; every result keeps its first
// beat inside [0, beat length), as the detection gives it.
#include "tweak/beat_correction.h"

#include <cmath>

namespace rv3 {

namespace {

// fmod keeps the sign of ms, so a negative remainder is moved up by one beat. For example, -100
// with a 500 ms beat gives 400.
double InsideFirstBeat(double ms, double beatMs) {
  const double r = std::fmod(ms, beatMs);
  return r < 0.0 ? r + beatMs : r;
}

beats::BeatGrid Grid(double bpm, double firstBeatMs) {
  return {bpm, InsideFirstBeat(firstBeatMs, beats::BeatMsAt(bpm)), true};
}

}  // namespace

TimelineBeats WithTempo(TimelineBeats beats, double bpm) {
  if (!beats::TempoAllowed(bpm)) return beats;
  // When no grid was found, the first beat starts at 0.
  beats.Grid = Grid(bpm, beats.Grid.found ? beats.Grid.firstBeatMs : 0.0);
  beats.Corrected = true;
  return beats;
}

TimelineBeats Nudged(TimelineBeats beats, double ms) {
  // Written as a negated test, so a NaN beat length also leaves the beats unchanged.
  if (!beats.Grid.found || !(beats.Grid.BeatMs() > 0.0)) return beats;
  beats.Grid = Grid(beats.Grid.bpm, beats.Grid.firstBeatMs + ms);
  beats.Corrected = true;
  return beats;
}

TimelineBeats WithBarStart(TimelineBeats beats, int beat) {
  if (beats.BeatsPerBar <= 0) return beats;
  // The second modulo lifts negative beats into range. For example, -1 with four beats a bar gives
  // 3.
  beats.BarStartBeat = ((beat % beats.BeatsPerBar) + beats.BeatsPerBar) % beats.BeatsPerBar;
  beats.Corrected = true;
  return beats;
}

std::optional<beats::BeatGrid> GridFromTaps(const std::vector<double>& tapsMs) {
  size_t first = 0;
  for (size_t i = 1; i < tapsMs.size(); ++i) {
    const double gap = tapsMs[i] - tapsMs[i - 1];
    // After this loop, first is the index just after the last long pause or step back in time.
    // Only the latest series is used.
    if (gap > kTapSeriesGapMs || gap <= 0.0) first = i;
  }
  const size_t n = tapsMs.size() - first;
  if (tapsMs.empty() || n < 3) return std::nullopt;
  // Tap k at t_k = first beat + k * beat length.
  double meanK = 0.0, meanT = 0.0;
  for (size_t k = 0; k < n; ++k) {
    meanK += static_cast<double>(k);
    meanT += tapsMs[first + k];
  }
  meanK /= static_cast<double>(n);
  meanT /= static_cast<double>(n);
  double covariance = 0.0, variance = 0.0;
  for (size_t k = 0; k < n; ++k) {
    const double dk = static_cast<double>(k) - meanK;
    covariance += dk * (tapsMs[first + k] - meanT);
    variance += dk * dk;
  }
  // The least-squares slope of tap time over tap index is the beat length, and the intercept is
  // the time of the series' first beat. Taps at 1000, 1500 and 2000 give 500 ms and 1000, which
  // Grid brings down to 0.
  const double beatMs = covariance / variance;
  if (!(beatMs > 0.0) || !beats::TempoAllowed(beats::BpmOfBeatMs(beatMs))) return std::nullopt;
  return Grid(beats::BpmOfBeatMs(beatMs), meanT - beatMs * meanK);
}

}  // namespace rv3
