// Evaluation: a preset's parameters at an entry's time, through the four
// evaluators, into the flat frame record that the render pass draws. Reads the
// show's data and writes only the record.
#pragma once

#include <cstdint>

#include "core/scene_frame.h"
#include "core/scene_types.h"
#include "core/show_data.h"

namespace rv3 {

// One parameter at time EntryTime as each type evaluates it; a value out of
// the type's range throws RangeError.
uint8_t EvalBool(const TScene1ParamInterface& param, uint32_t EntryTime);
uint8_t EvalByte(const TScene1ParamInterface& param, uint32_t EntryTime);
uint16_t EvalWord(const TScene1ParamInterface& param, uint32_t EntryTime);
float EvalSingle(const TScene1ParamInterface& param, uint32_t EntryTime);

// The stored preset SceneIndex (an index past the presets takes preset 0);
// null without preset files.
const TScene1ParamIArray* StoredPreset(const ShowData& Show, uint8_t SceneIndex);
// The preset a sequence entry draws: its stored preset; null in tweak mode or
// without preset files, where the working preset is drawn.
const TScene1ParamIArray* EntryPreset(const ShowData& Show, uint8_t SceneIndex);
// The frame record of one preset at EntryTime.
void BuildFrameFrom(const TScene1ParamIArray& Preset, uint32_t EntryTime, uint32_t WindowStart,
                    uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame);
// The frame record of preset SceneIndex (an index past the presets takes
// preset 0) at EntryTime; in tweak mode, or without preset files, the working
// preset's. A value out of range throws RangeError naming the parameter.
void BuildFrame(const ShowData& Show, uint32_t EntryTime, uint8_t SceneIndex, uint32_t WindowStart,
                uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame);
// The same as the show builds it: the entry's preset first becomes the working
// preset (element-wise, so each label reuses the working preset's storage),
// as the tweak window shows it.
void BuildEntryFrame(ShowData& Show, uint32_t EntryTime, uint8_t SceneIndex, uint32_t WindowStart,
                     uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame);

}  // namespace rv3
