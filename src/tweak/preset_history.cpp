// The undo history of the working preset and the sequence.
#include "tweak/preset_history.h"

#include <bit>
#include <cstdint>

namespace rv3 {

namespace {
// Bitwise, so that a NaN typed into a box compares equal to itself.
bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

bool SamePreset(const TScene1ParamIArray& a, const TScene1ParamIArray& b) {
  // Only label, base value, oscillator form and the two oscillator values of each of the
  // kParamCount entries are compared.
  for (int i = 0; i < kParamCount; ++i) {
    const auto& p = a[i];
    const auto& q = b[i];
    if (p.Label != q.Label || !SameFloat(p.BaseVal, q.BaseVal) || p.OscForm != q.OscForm ||
        !SameFloat(p.Osc1, q.Osc1) || !SameFloat(p.Osc2, q.Osc2))
      return false;
  }
  return true;
}

// Every new step makes the redo history invalid; beyond limit_ the oldest steps are dropped.
void PresetHistory::Push(Step step) {
  redo_.clear();
  undo_.push_back(std::move(step));
  while (undo_.size() > limit_) undo_.pop_front();
}

void PresetHistory::Record(const TScene1ParamIArray& before, const std::string& coalesceKey) {
  // A record joins the last step when it has the same non-empty key and that step is a preset:
  // typing 1, 12, 123 in one box under one key keeps only the state before the 1, undone at once.
  const bool joins = !coalesceKey.empty() && coalesceKey == lastKey_ && !undo_.empty() &&
                     std::holds_alternative<TScene1ParamIArray>(undo_.back());
  lastKey_ = coalesceKey;
  if (joins) {
    // A joined edit is still a new edit, so redo is cleared even though no step is added.
    redo_.clear();
    return;
  }
  Push(before);
}

void PresetHistory::RecordSequence(const SequenceEntries& before) {
  lastKey_.clear();
  Push(before);
}

void PresetHistory::RecordReactions(const PresetReactions& before, const std::string& coalesceKey) {
  const auto* last = undo_.empty() ? nullptr : std::get_if<PresetReactions>(&undo_.back());
  // Reaction edits join only while they stay on the same preset as the last step.
  const bool joins = !coalesceKey.empty() && coalesceKey == lastKey_ && last && last->Preset == before.Preset;
  lastKey_ = coalesceKey;
  if (joins) {
    redo_.clear();
    return;
  }
  Push(before);
}

void PresetHistory::RecordPiece(std::shared_ptr<HistoryPiece> piece) {
  // A piece never joins; clearing the key keeps the next Record from merging into a step made
  // before the piece.
  lastKey_.clear();
  Push(std::move(piece));
}

bool PresetHistory::Swap(std::deque<Step>& from, std::deque<Step>& to, TScene1ParamIArray& preset,
                         SequenceEntries& sequence, ShowReactions* reactions) {
  if (from.empty()) return false;
  Step& step = from.back();
  // The current state goes onto the other stack before the step's state replaces it, so undo and
  // redo are mirror moves.
  if (auto* p = std::get_if<TScene1ParamIArray>(&step)) {
    to.emplace_back(preset);
    preset = std::move(*p);
  } else if (auto* piece = std::get_if<std::shared_ptr<HistoryPiece>>(&step)) {
    (*piece)->Swap();
    to.emplace_back(std::move(*piece));
  } else if (auto* r = std::get_if<PresetReactions>(&step)) {
    // Returns false with the step left in place, so a later call with reactions can still apply
    // it.
    if (!reactions) return false;  // nothing to put them back into
    to.emplace_back(PresetReactions{r->Preset, reactions->Reactions(r->Preset)});
    reactions->SetReactions(r->Preset, std::move(r->Reactions));
  } else {
    to.emplace_back(sequence);
    sequence = std::move(std::get<SequenceEntries>(step));
  }
  from.pop_back();
  return true;
}

bool PresetHistory::Undo(TScene1ParamIArray& preset, SequenceEntries& sequence, ShowReactions* reactions) {
  // Cleared so an edit after an undo or redo always starts a step of its own.
  lastKey_.clear();
  return Swap(undo_, redo_, preset, sequence, reactions);
}

bool PresetHistory::Redo(TScene1ParamIArray& preset, SequenceEntries& sequence, ShowReactions* reactions) {
  lastKey_.clear();
  return Swap(redo_, undo_, preset, sequence, reactions);
}

bool PresetHistory::Undo(TScene1ParamIArray& current) {
  SequenceEntries unused;
  return Undo(current, unused);
}

bool PresetHistory::Redo(TScene1ParamIArray& current) {
  SequenceEntries unused;
  return Redo(current, unused);
}

}  // namespace rv3
