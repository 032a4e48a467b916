// The tweak window's reaction box, apart from any window: the reactions of
// the selected parameter in the preset the working preset was loaded from,
// added, changed and removed. Each change is one undo step of the window's
// history and is saved at once, the preset's side file written whole. The
// reactions themselves are the show's (render/show_reactions.h); drawing the
// box is the window's business.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/show_reactions.h"
#include "scene/reactions_file.h"
#include "tweak/form2.h"

namespace rv3 {

// What a new reaction starts with: the bass, a quarter of the parameter's
// range, and the smoothing of a quick pulse.
inline constexpr float kNewReactionShare = 0.25f;
inline constexpr float kNewReactionAttackMs = 5.0f;
inline constexpr float kNewReactionReleaseMs = 120.0f;

class ReactionEditor {
 public:
  // Edits `reactions` through `form`'s history; side files go in `folder`.
  ReactionEditor(TForm2& form, ShowReactions& reactions, std::string folder);

  // The preset whose reactions are edited: the one the working preset was
  // loaded from.
  int Preset() const;
  // The places, in that preset's reactions, of those of parameter `param`.
  std::vector<int> ReactionsOf(int param) const;
  const Reaction& At(int index) const;

  // ---- The author's changes: each returns an empty text, or the message of
  // a refused value or a failed save (the change stays in the show). ----
  std::string Add(int param);
  std::string Remove(int index);
  std::string SetSource(int index, ReactionSource source);
  std::string SetAmount(int index, float amount);
  std::string SetAttack(int index, float ms);
  std::string SetRelease(int index, float ms);

  // After an undo or redo: every preset whose reactions differ from its
  // side file is saved again.
  std::string SaveChanged();

  // Told of every side file written (live reload takes it as the program's own).
  std::function<void(const std::string& file)> FileSaved;

 private:
  // Runs `edit` on the preset's reactions as one step under `coalesceKey`,
  // then saves the side file.
  std::string Change(const std::string& coalesceKey, const std::function<void(std::vector<Reaction>&)>& edit);
  std::string Save(int preset);

  TForm2& form_;
  ShowReactions& reactions_;
  std::string folder_;
};

}  // namespace rv3
