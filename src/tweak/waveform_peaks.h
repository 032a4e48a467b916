// The peak envelope of a piece of music: its mono samples reduced to the
// lowest and highest value of each short column of time, small enough for
// the timeline to draw the whole track every frame.
#pragma once

#include <vector>

#include "tweak/music_analysis.h"

namespace rv3 {

inline constexpr double kWaveformMsPerColumn = 5.0;

// One column for every msPerColumn milliseconds (the last may be shorter);
// no columns without samples or with a rate or width that is not positive.
WaveformPeaks ComputeWaveformPeaks(const std::vector<float>& mono, int sampleRate,
                                   double msPerColumn = kWaveformMsPerColumn);

}  // namespace rv3
