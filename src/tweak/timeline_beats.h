// The beat grid as the timeline uses it: the time of a beat or a bar, snapping
// a time to the nearest beat or bar (or to the whole millisecond), and the
// steps of one frame, one beat or one bar either way. Without a known tempo
// beats and bars fall back to whole milliseconds for snapping and to whole
// seconds for steps.
#pragma once

#include <cstdint>

#include "tweak/music_analysis.h"

namespace rv3 {

// One frame of a step: the frame of a 60 frames a second picture.
inline constexpr double kTimelineFrameMs = 1000.0 / 60.0;
// A beat and a bar step when no tempo is known.
inline constexpr double kStepWithoutTempoMs = 1000.0;

enum class SnapMode { Beat, Bar, Free };
enum class StepUnit { Frame, Beat, Bar };

bool HasTempo(const TimelineBeats& beats);
// The length of one bar and the time of the bar line counted as bar 0.
double BarMs(const TimelineBeats& beats);
double BarOriginMs(const TimelineBeats& beats);
// The time of beat `n` (0 at the grid's first beat, negative before it).
double BeatTime(const TimelineBeats& beats, int64_t n);
// The number of the last beat at or before `ms` (floor).
int64_t BeatAtOrBefore(const TimelineBeats& beats, double ms);
// True when beat `n` starts a bar.
bool BeatStartsBar(const TimelineBeats& beats, int64_t n);

// `ms` moved to the nearest beat, bar line or whole millisecond, never
// below 0.
uint32_t SnapTime(double ms, const TimelineBeats& beats, SnapMode mode);

// The next frame, beat or bar line strictly after `now` (direction > 0) or
// strictly before it (direction < 0), kept within 0 and `lengthMs`.
uint32_t StepTime(uint32_t now, StepUnit unit, int direction, const TimelineBeats& beats, uint32_t lengthMs);

}  // namespace rv3
