// Undo and redo of the author's edits: each step holds what one change
// replaced, either the whole working preset (snapshots of all 94 entries),
// the whole sequence (a timeline edit), one preset's reactions, or a piece
// its owner keeps (the recording's lane); one history for every kind of
// change, bounded in size. Typing in one box for one
// parameter coalesces into a single step.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/scene_types.h"
#include "render/show_reactions.h"
#include "scene/reactions_file.h"

namespace rv3 {

bool SamePreset(const TScene1ParamIArray& a, const TScene1ParamIArray& b);

using SequenceEntries = std::vector<TScene1SeqEntry>;

// One preset's reactions as they were before a change.
struct PresetReactions {
  int Preset = 0;
  std::vector<Reaction> Reactions;
};

// A change to state the history does not hold itself: Swap exchanges the
// state the step keeps with its owner's present one, so that one call undoes
// and the next redoes. A piece whose owner is gone does nothing.
class HistoryPiece {
 public:
  virtual ~HistoryPiece() = default;
  virtual void Swap() = 0;
};

class PresetHistory {
 public:
  explicit PresetHistory(std::size_t limit = 200) : limit_(limit) {}

  // A change was made under `coalesceKey` (empty: never coalesces);
  // `before` is the preset as it was. A change with the same non-empty key
  // as the step before it, with no other action in between, joins that step.
  void Record(const TScene1ParamIArray& before, const std::string& coalesceKey);
  // The sequence was changed; `before` is the sequence as it was. Always a
  // step of its own.
  void RecordSequence(const SequenceEntries& before);
  // A preset's reactions were changed; `before` is how they were. Coalesces
  // as Record does.
  void RecordReactions(const PresetReactions& before, const std::string& coalesceKey);
  // A change kept by its owner (see HistoryPiece). Always a step of its own.
  void RecordPiece(std::shared_ptr<HistoryPiece> piece);
  // An action that changed nothing: the next change starts a step of its own.
  void Break() { lastKey_.clear(); }
  const std::string& LastKey() const { return lastKey_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Puts back the state before the last step (or after the last undone one)
  // into `preset` or `sequence`, whichever that step changed (or has its
  // piece swapped); false when there is none.
  bool Undo(TScene1ParamIArray& preset, SequenceEntries& sequence, ShowReactions* reactions = nullptr);
  bool Redo(TScene1ParamIArray& preset, SequenceEntries& sequence, ShowReactions* reactions = nullptr);
  // The same for a history that holds preset steps only.
  bool Undo(TScene1ParamIArray& current);
  bool Redo(TScene1ParamIArray& current);
  std::size_t UndoDepth() const { return undo_.size(); }
  std::size_t RedoDepth() const { return redo_.size(); }

 private:
  using Step =
      std::variant<TScene1ParamIArray, SequenceEntries, PresetReactions, std::shared_ptr<HistoryPiece>>;
  void Push(Step step);
  // Moves the top of `from` into the state, the state's present value onto `to`.
  static bool Swap(std::deque<Step>& from, std::deque<Step>& to, TScene1ParamIArray& preset,
                   SequenceEntries& sequence, ShowReactions* reactions);

  std::size_t limit_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::string lastKey_;
};

}  // namespace rv3
