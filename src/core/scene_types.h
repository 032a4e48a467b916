// The scene data records: one parameter, a preset of 94, the borders table,
// sequence entries and timing events. Plain values, copied by value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rv3 {

constexpr int kParamCount = 94;
constexpr int kMaxPresets = 255;
constexpr int kMaxTextures = 255;
constexpr int kMaxSeqEntries = 255;
constexpr int kMaxTimingEvents = 100;
constexpr int kMaxTimingItems = 93;

struct TScene1ParamInterface {
  std::string Label;  // its first four characters are the type tag
  float BaseVal = 0;
  uint8_t OscForm = 0;  // 0..6; other values evaluate like 0
  float Osc1 = 0;       // "x": factor applied to the time
  float Osc2 = 0;       // "y": amplitude
};

using TScene1ParamIArray = std::array<TScene1ParamInterface, kParamCount>;

struct TScene1ParamBorder {
  std::string Label;
  float MinVal = 0;
  float MaxVal = 0;
  std::string Category;
};

using TScene1ParamBorders = std::array<TScene1ParamBorder, kParamCount>;

struct TScene1SeqEntry {
  uint8_t PresetIndex = 0;
  uint32_t WindowStart = 0;
  uint32_t WindowEnd = 0;
  float TimeFactor = 0;
  int32_t TimeOffset = 0;
  uint8_t TimeMod = 0;
  float ModFreq = 0;
  float ModAmp = 0;
};

struct TScene1TimingEventItem {
  std::string Name;
  float Value1 = 0;
  float Value2 = 0;
};

using TScene1TimingEventBlock = std::vector<TScene1TimingEventItem>;

struct TScene1TimingEvent {
  uint32_t Time = 0;
  TScene1TimingEventBlock Items;
};

using TScene1TimingEvents = std::vector<TScene1TimingEvent>;

}  // namespace rv3
