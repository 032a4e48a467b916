// Undo and redo of the working preset: snapshots of all 94 entries taken
// before each change, one history for every kind of change, bounded in size.
// Typing in one box for one parameter coalesces into a single step.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "core/scene_types.h"

namespace rv3 {

bool SamePreset(const TScene1ParamIArray& a, const TScene1ParamIArray& b);

class PresetHistory {
 public:
  explicit PresetHistory(std::size_t limit = 200) : limit_(limit) {}

  // A change was made under `coalesceKey` (empty: never coalesces);
  // `before` is the preset as it was. A change with the same non-empty key
  // as the step before it, with no other action in between, joins that step.
  void Record(const TScene1ParamIArray& before, const std::string& coalesceKey);
  // An action that changed nothing: the next change starts a step of its own.
  void Break() { lastKey_.clear(); }
  const std::string& LastKey() const { return lastKey_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Replace `current` with the state before the last step (or after the
  // last undone one); false when there is none.
  bool Undo(TScene1ParamIArray& current);
  bool Redo(TScene1ParamIArray& current);
  std::size_t UndoDepth() const { return undo_.size(); }
  std::size_t RedoDepth() const { return redo_.size(); }

 private:
  std::size_t limit_;
  std::deque<TScene1ParamIArray> undo_;
  std::deque<TScene1ParamIArray> redo_;
  std::string lastKey_;
};

}  // namespace rv3
