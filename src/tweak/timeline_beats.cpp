// Beat and bar times, snapping and stepping on the beat grid.
#include "tweak/timeline_beats.h"

#include <algorithm>
#include <cmath>

namespace rv3 {

namespace {

// A time this close to a grid line counts as on it when stepping away.
constexpr double kOnLineMs = 0.5;

uint32_t WholeMs(double ms) {
  return ms <= 0 ? 0u : uint32_t(std::min<int64_t>(std::llround(ms), UINT32_MAX));
}

// The grid a step or a snap walks on: its line spacing and one line's time.
struct Lines {
  double spacing;
  double origin;
};

Lines LinesOf(const TimelineBeats& beats, StepUnit unit) {
  if (unit == StepUnit::Frame) return {kTimelineFrameMs, 0};
  if (!HasTempo(beats)) return {kStepWithoutTempoMs * (unit == StepUnit::Bar ? beats.BeatsPerBar : 1), 0};
  if (unit == StepUnit::Bar) return {BarMs(beats), BarOriginMs(beats)};
  return {beats.Grid.BeatMs(), beats.Grid.firstBeatMs};
}

}  // namespace

bool HasTempo(const TimelineBeats& beats) { return beats.Grid.found && beats.Grid.BeatMs() > 0; }

double BarMs(const TimelineBeats& beats) { return beats.Grid.BeatMs() * std::max(1, beats.BeatsPerBar); }

double BarOriginMs(const TimelineBeats& beats) {
  return beats.Grid.firstBeatMs + beats.BarStartBeat * beats.Grid.BeatMs();
}

double BeatTime(const TimelineBeats& beats, int64_t n) {
  return beats.Grid.firstBeatMs + double(n) * beats.Grid.BeatMs();
}

int64_t BeatAtOrBefore(const TimelineBeats& beats, double ms) {
  return int64_t(std::floor((ms - beats.Grid.firstBeatMs) / beats.Grid.BeatMs()));
}

bool BeatStartsBar(const TimelineBeats& beats, int64_t n) {
  const int64_t perBar = std::max(1, beats.BeatsPerBar);
  return ((n - beats.BarStartBeat) % perBar + perBar) % perBar == 0;
}

uint32_t SnapTime(double ms, const TimelineBeats& beats, SnapMode mode) {
  if (mode == SnapMode::Free || !HasTempo(beats)) return WholeMs(ms);
  const Lines lines = LinesOf(beats, mode == SnapMode::Bar ? StepUnit::Bar : StepUnit::Beat);
  const double n = std::round((ms - lines.origin) / lines.spacing);
  return WholeMs(lines.origin + n * lines.spacing);
}

uint32_t StepTime(uint32_t now, StepUnit unit, int direction, const TimelineBeats& beats, uint32_t lengthMs) {
  const Lines lines = LinesOf(beats, unit);
  const double at = (double(now) - lines.origin) / lines.spacing;
  const double tolerance = kOnLineMs / lines.spacing;
  const double n = direction > 0 ? std::floor(at + tolerance) + 1 : std::ceil(at - tolerance) - 1;
  const double target = lines.origin + n * lines.spacing;
  return std::min(WholeMs(target), lengthMs);
}

}  // namespace rv3
