// Overrides go into the frame record through the field table, so that a
// parameter reaches exactly the field BuildFrame filled from it.
#include "render/live_overrides.h"

#include <cstddef>

#include "render/scene_frame_fields.h"

namespace rv3 {

namespace {

bool IsParam(int param) { return param >= 0 && param < kParamCount; }

}  // namespace

void LiveOverrides::Set(int param, float value) {
  if (!IsParam(param)) return;
  std::optional<float>& held = values_[static_cast<std::size_t>(param)];
  if (!held) ++count_;
  held = value;
}

void LiveOverrides::Release(int param) {
  if (!IsParam(param)) return;
  std::optional<float>& held = values_[static_cast<std::size_t>(param)];
  if (held) --count_;
  held.reset();
}

void LiveOverrides::Clear() {
  values_.fill(std::nullopt);
  count_ = 0;
}

std::optional<float> LiveOverrides::Value(int param) const {
  if (!IsParam(param)) return std::nullopt;
  return values_[static_cast<std::size_t>(param)];
}

void LiveOverrides::Apply(TScene1Frame& frame) const {
  if (count_ == 0) return;
  for (const FrameField& field : kFrameFields) {
    if (field.Param < 0) continue;
    const std::optional<float>& held = values_[static_cast<std::size_t>(field.Param)];
    if (held) StoreEvaluatedField(frame, field, *held);
  }
}

}  // namespace rv3
