// The music's bands measured with aubio's FFT, once per music file on the
// worker thread: the table that music_bands looks times up in. Keeps no state
// between calls; decoding the file is the sound layer's business.
#pragma once

#include <atomic>
#include <vector>

#include "platform/beats/music_bands.h"

namespace rv3::beats {

// The table of the mono samples at `sampleRate`: frames a quarter window
// apart, each window about 23 ms long and centred on its frame's time.
// Empty for no samples, a bad rate, or once `cancel` (may be null) is set.
MusicBands AnalyseMusicBands(const std::vector<float>& mono, int sampleRate,
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace rv3::beats
