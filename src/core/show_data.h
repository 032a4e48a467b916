// The show's data: everything read from the data folder (presets, sequence,
// borders, timing events, length, letterbox ratio, music file) plus the
// working preset that evaluation reads and the tweak window edits. Loaders
// fill it; evaluation and the tweak window read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_types.h"

namespace rv3 {

struct ShowData {
  TScene1ParamIArray ScenePreset;  // the working preset
  std::vector<TScene1ParamIArray> ScenePresets;
  std::vector<TScene1SeqEntry> SceneSeq;
  TScene1ParamBorders ParamBorders;
  TScene1TimingEvents TimingEvents;
  uint8_t TextureCount = 0;
  uint8_t PresetCount = 0;
  uint8_t SeqEntryCount = 0;
  uint32_t DemoLength = 0;
  float ScreenCinemaWidthRatio = 0;
  std::string MusicFileName;
  bool TweakMode = false;  // the working preset is drawn instead of the sequence
};

}  // namespace rv3
