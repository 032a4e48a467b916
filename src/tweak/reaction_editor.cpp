// A change is made on a copy, recorded with what it replaced, handed to the
// show (which prepares it against the music at once) and saved.
#include "tweak/reaction_editor.h"

#include <cmath>
#include <cstring>

#include "core/errors.h"

namespace rv3 {

namespace {

// Both bounds are inclusive, and a NaN fails both comparisons, so it is refused along with
// negative or too-long times.
bool TimeAllowed(float ms) { return ms >= 0.0f && ms <= kLongestReactionMs; }

}  // namespace

ReactionEditor::ReactionEditor(TForm2& form, ShowReactions& reactions, std::string folder)
    : form_(form), reactions_(reactions), folder_(std::move(folder)) {}

// This is read afresh on every call, so choosing another preset between two edits sends the second
// edit to the new preset.
int ReactionEditor::Preset() const { return form_.View.WorkingPresetSource; }

// The result holds indexes into the preset's whole list, in list order, and is empty when the
// parameter has no reactions; these are the indexes that At and the setters take, and an Add or
// Remove changes them.
std::vector<int> ReactionEditor::ReactionsOf(int param) const {
  std::vector<int> places;
  const std::vector<Reaction>& all = reactions_.Reactions(Preset());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].Param == param) places.push_back(static_cast<int>(i));
  return places;
}

// An index outside the list makes .at throw std::out_of_range.
const Reaction& ReactionEditor::At(int index) const {
  return reactions_.Reactions(Preset()).at(static_cast<std::size_t>(index));
}

// The edit works on a copy, so the show's list is untouched until the end. An edit that leaves the
// copy equal, such as a setter given the present value, returns at once with no step and no save.
// The old list is copied into the step before SetReactions replaces it. A failed save still leaves
// the change in the show and in the history.
std::string ReactionEditor::Change(const std::string& coalesceKey,
                                   const std::function<void(std::vector<Reaction>&)>& edit) {
  const int preset = Preset();
  std::vector<Reaction> changed = reactions_.Reactions(preset);
  edit(changed);
  if (changed == reactions_.Reactions(preset)) return "";
  form_.RecordReactionsChange({preset, reactions_.Reactions(preset)}, coalesceKey);
  reactions_.SetReactions(preset, std::move(changed));
  return Save(preset);
}

// A parameter outside 0 to kParamCount-1 does nothing and reports no error. With borders 2 and -2,
// the new amount is 0.25 × 4 = 1. The empty key keeps each add a step of its own.
std::string ReactionEditor::Add(int param) {
  if (param < 0 || param >= kParamCount) return "";
  const TScene1ParamBorder& border = form_.Show.ParamBorders[static_cast<std::size_t>(param)];
  const float amount = kNewReactionShare * std::fabs(border.MaxVal - border.MinVal);
  return Change("", [&](std::vector<Reaction>& r) {
    r.push_back({param, ReactionSource::Bass, amount, kNewReactionAttackMs, kNewReactionReleaseMs});
  });
}

// An index outside the list leaves the copy equal, so Change records and saves nothing.
std::string ReactionEditor::Remove(int index) {
  return Change("", [index](std::vector<Reaction>& r) {
    if (index >= 0 && static_cast<std::size_t>(index) < r.size()) r.erase(r.begin() + index);
  });
}

std::string ReactionEditor::SetSource(int index, ReactionSource source) {
  return Change("", [&](std::vector<Reaction>& r) { r.at(static_cast<std::size_t>(index)).Source = source; });
}

// The key names the field and the index, as in "amount 3", so typing into one box joins a single
// step. A different box, or the same box for another reaction, starts a new one.
std::string ReactionEditor::SetAmount(int index, float amount) {
  if (!std::isfinite(amount)) return "the amount is not a number";
  return Change("amount " + std::to_string(index),
                [&](std::vector<Reaction>& r) { r.at(static_cast<std::size_t>(index)).Amount = amount; });
}

std::string ReactionEditor::SetAttack(int index, float ms) {
  if (!TimeAllowed(ms)) return "the attack is not a time from 0 to 60000 ms";
  return Change("attack " + std::to_string(index),
                [&](std::vector<Reaction>& r) { r.at(static_cast<std::size_t>(index)).AttackMs = ms; });
}

std::string ReactionEditor::SetRelease(int index, float ms) {
  if (!TimeAllowed(ms)) return "the release is not a time from 0 to 60000 ms";
  return Change("release " + std::to_string(index),
                [&](std::vector<Reaction>& r) { r.at(static_cast<std::size_t>(index)).ReleaseMs = ms; });
}

// The preset's whole list is written. A nonzero result is read as an errno value for strerror, and
// FileSaved is told only after a write that succeeds.
std::string ReactionEditor::Save(int preset) {
  const std::string file = ReactionsFileName(preset, folder_);
  const std::vector<Reaction>& now = reactions_.Reactions(preset);
  if (const int error = WriteReactionsFile(file, now, form_.Show.ParamBorders); error != 0)
    return "the reactions could not be saved in " + file + ": " + std::strerror(error);
  if (FileSaved) FileSaved(file);
  return "";
}

// Each preset is checked, and a failed save does not stop the loop. Only the last failure's
// message is returned, so earlier ones are overwritten.
std::string ReactionEditor::SaveChanged() {
  std::string failed;
  for (int n = 0; n < reactions_.PresetCount(); ++n) {
    std::vector<Reaction> onDisk;
    try {
      // A file that cannot be read, or that holds other reactions, falls through to the save
      // below.
      if (ReadReactionsFile(ReactionsFileName(n, folder_), form_.Show.ParamBorders, onDisk) == 0 &&
          onDisk == reactions_.Reactions(n))
        continue;
    } catch (const ConversionError&) {
      // a broken file is replaced by what the show holds
    }
    if (std::string why = Save(n); !why.empty()) failed = why;
  }
  return failed;
}

}  // namespace rv3
