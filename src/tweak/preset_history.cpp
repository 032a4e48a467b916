// The undo history of the working preset.
#include "tweak/preset_history.h"

#include <bit>
#include <cstdint>

namespace rv3 {

namespace {
// Bitwise, so that a NaN typed into a box compares equal to itself.
bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

bool SamePreset(const TScene1ParamIArray& a, const TScene1ParamIArray& b) {
  for (int i = 0; i < kParamCount; ++i) {
    const auto& p = a[i];
    const auto& q = b[i];
    if (p.Label != q.Label || !SameFloat(p.BaseVal, q.BaseVal) || p.OscForm != q.OscForm ||
        !SameFloat(p.Osc1, q.Osc1) || !SameFloat(p.Osc2, q.Osc2))
      return false;
  }
  return true;
}

void PresetHistory::Record(const TScene1ParamIArray& before, const std::string& coalesceKey) {
  redo_.clear();
  bool joins = !coalesceKey.empty() && coalesceKey == lastKey_ && !undo_.empty();
  lastKey_ = coalesceKey;
  if (joins) return;
  undo_.push_back(before);
  while (undo_.size() > limit_) undo_.pop_front();
}

bool PresetHistory::Undo(TScene1ParamIArray& current) {
  lastKey_.clear();
  if (undo_.empty()) return false;
  redo_.push_back(current);
  current = undo_.back();
  undo_.pop_back();
  return true;
}

bool PresetHistory::Redo(TScene1ParamIArray& current) {
  lastKey_.clear();
  if (redo_.empty()) return false;
  undo_.push_back(current);
  current = redo_.back();
  redo_.pop_back();
  return true;
}

}  // namespace rv3
