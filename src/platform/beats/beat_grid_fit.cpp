// Fitting a beat grid to onsets. Every tempo of the range is tried: its best
// phase is found from a histogram of the onsets' phases, and it is scored by
// how strong its beats are against the points half-way between them. Even and
// odd beats are scored apart and the weaker counts, so that a grid at twice
// the tempo (whose every other beat falls between the real ones) loses, and
// the half-way points of a grid at half the tempo hold real beats, so it loses
// too. The winner is refined by least squares over every onset on its beats.
#include "platform/beats/beat_grid_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace rv3::beats {
namespace {

// How far an onset may lie from a grid point and still count for it: the
// spread of a Gaussian weight, in seconds.
constexpr double kSpreadSeconds = 0.012;
// Onsets further than this from their beat are left out of the least squares.
constexpr double kRefineWindowSeconds = 0.035;
// How much the strength half-way between beats counts against a tempo. Small,
// so that loud off-beats (a hi-hat at h times a kick) cost the true tempo only
// a quarter of h against the strength of its beats, while its double, whose
// weaker beats are those off-beats, scores at most h; a tempo's half, whose
// half-way points are real beats, still loses by a quarter of (1 - h).
constexpr double kBetweenWeight = 0.25;
constexpr double kBpmStep = 0.02;
constexpr int kPhaseBins = 128;

struct Candidate {
  double period = 0.0;
  double phase = 0.0;  // seconds, in [0, period)
  double score = -1e300;
};

double Weight(double offsetSeconds) {
  const double x = offsetSeconds / kSpreadSeconds;
  return std::exp(-0.5 * x * x);
}

// Offset of t from the nearest point of the grid (phase + k * period), and k.
double GridOffset(double t, double period, double phase, long& k) {
  const double x = (t - phase) / period;
  const double nearest = std::round(x);
  k = static_cast<long>(nearest);
  return (x - nearest) * period;
}

// The phase whose grid points gather the most onset strength: a circular
// histogram of the phases, smoothed by the spread.
double BestPhase(const std::vector<Onset>& onsets, double period) {
  std::array<double, kPhaseBins> bins{};
  for (const Onset& onset : onsets) {
    double frac = std::fmod(onset.seconds / period, 1.0);
    if (frac < 0.0) frac += 1.0;
    bins[static_cast<size_t>(frac * kPhaseBins) % kPhaseBins] += onset.strength;
  }
  const double binSeconds = period / kPhaseBins;
  const int reach = std::min(kPhaseBins / 2, static_cast<int>(std::ceil(2.5 * kSpreadSeconds / binSeconds)));
  std::vector<double> kernel(static_cast<size_t>(2 * reach + 1));
  for (int d = -reach; d <= reach; ++d) kernel[static_cast<size_t>(d + reach)] = Weight(d * binSeconds);
  double best = -1.0;
  int bestBin = 0;
  for (int b = 0; b < kPhaseBins; ++b) {
    double sum = 0.0;
    for (int d = -reach; d <= reach; ++d) {
      sum += bins[static_cast<size_t>((b + d + kPhaseBins) % kPhaseBins)] *
             kernel[static_cast<size_t>(d + reach)];
    }
    if (sum > best) {
      best = sum;
      bestBin = b;
    }
  }
  return (bestBin + 0.5) * binSeconds;
}

Candidate ScoreTempo(const std::vector<Onset>& onsets, double period, double durationSeconds) {
  Candidate c;
  c.period = period;
  c.phase = BestPhase(onsets, period);
  double even = 0.0, odd = 0.0, between = 0.0;
  for (const Onset& onset : onsets) {
    long k = 0;
    const double offset = GridOffset(onset.seconds, period, c.phase, k);
    ((k % 2 == 0) ? even : odd) += onset.strength * Weight(offset);
    long half = 0;
    between += onset.strength * Weight(GridOffset(onset.seconds, period, c.phase + 0.5 * period, half));
  }
  const double beats = std::max(2.0, durationSeconds / period);
  c.score = (std::min(even, odd) * 2.0 - kBetweenWeight * between) / beats;
  return c;
}

// Least squares of the onsets near the grid's beats against their beat
// numbers: the slope is the period, the intercept the phase.
Candidate Refine(const std::vector<Onset>& onsets, Candidate c) {
  for (int pass = 0; pass < 3; ++pass) {
    double sw = 0, sk = 0, st = 0, skk = 0, skt = 0;
    for (const Onset& onset : onsets) {
      long k = 0;
      if (std::abs(GridOffset(onset.seconds, c.period, c.phase, k)) > kRefineWindowSeconds) continue;
      const double w = onset.strength, kd = static_cast<double>(k);
      sw += w;
      sk += w * kd;
      st += w * onset.seconds;
      skk += w * kd * kd;
      skt += w * kd * onset.seconds;
    }
    const double det = sw * skk - sk * sk;
    if (sw <= 0.0 || det <= 1e-12 * sw * skk) break;
    const double period = (sw * skt - sk * st) / det;
    if (!(period > 0.0)) break;
    c.phase = (st - period * sk) / sw;
    c.period = period;
  }
  c.phase = std::fmod(c.phase, c.period);
  if (c.phase < 0.0) c.phase += c.period;
  return c;
}

}  // namespace

BeatGrid FitBeatGrid(const std::vector<Onset>& onsets, double durationSeconds) {
  BeatGrid grid;
  if (onsets.size() < 4 || !(durationSeconds > 0.0)) return grid;
  Candidate best;
  for (double bpm = kMinBpm; bpm <= kMaxBpm; bpm += kBpmStep) {
    const Candidate c = ScoreTempo(onsets, BeatMsAt(bpm) / 1000.0, durationSeconds);
    if (c.score > best.score) best = c;
  }
  if (!(best.score > 0.0)) return grid;
  best = Refine(onsets, best);
  grid.bpm = BpmOfBeatMs(best.period * 1000.0);
  grid.firstBeatMs = best.phase * 1000.0;
  grid.found = true;
  return grid;
}

}  // namespace rv3::beats
