// The tempo, beat grid and bars of music, found with aubio's onset detection,
// fitted over the whole track (beat_grid_fit) and the bar's first beat found
// from the low end (bar_start). Keeps no state between calls, so it may run on
// any thread.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/beats/beat_grid_fit.h"

namespace rv3::beats {

// The beat grid of mono samples at sampleRate. Setting `cancel` (may be null)
// from another thread ends the detection early, without a grid.
BeatGrid DetectBeatGrid(const std::vector<float>& mono, int sampleRate,
                        const std::atomic<bool>* cancel = nullptr);

// The beat grid with its bars of `beatsPerBar` beats, the bar's first beat
// found in the music; nothing found once `cancel` (may be null) is set.
BarGrid DetectBarGrid(const std::vector<float>& mono, int sampleRate, int beatsPerBar = 4,
                      const std::atomic<bool>* cancel = nullptr);

// Decodes a music file (any format the sound backend reads) and finds its beat
// grid and bars; Grid.found is false when the file cannot be decoded or has
// no regular beat.
BarGrid DetectBarGridInFile(const std::string& path);

// The onsets the grid is fitted to, with their strength (the rise of the
// sound's level at each); none once `cancel` (may be null) is set.
std::vector<Onset> DetectOnsets(const std::vector<float>& mono, int sampleRate,
                                const std::atomic<bool>* cancel = nullptr);

}  // namespace rv3::beats
