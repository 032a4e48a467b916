// The tweak window's controls for the music's beat grid: the tempo typed or
// tapped, the grid nudged earlier or later, the beat that starts a bar, and
// whether the grid is the detected one or the author's correction; and, when
// the show is played live, which tempo source leads (beat grid, tap, MIDI
// clock) and what it reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "live/tempo_sources.h"
#include "tweak/music_beats.h"

namespace rv3 {

struct BeatControls {
  std::string typedBpm;  // the tempo box's text while it is being typed in
  bool typing = false;
  std::string problem;  // why the last typed tempo was refused, shown beside the box
};

// Draws the controls in a framed box `width` wide, BeatControlsHeight high.
// The user's changes are handed to `later`, to run once the picture is
// complete; a failed save's message goes to `report`. `runningTime` is when a
// tap falls in the show; `audioInput`, when not empty, is the live input's
// line, shown as a row of its own; `tempo`, when given, the live tempo
// sources, chosen and shown in a row of their own.
float BeatControlsHeight(bool withAudioInput, bool withTempoSources);
void DrawBeatControls(MusicBeats& beats, BeatControls& controls, float width, uint32_t runningTime,
                      const std::string& audioInput, TempoSources* tempo,
                      const std::function<void(std::function<void()>)>& later,
                      const std::function<void(const std::string&)>& report);

}  // namespace rv3
