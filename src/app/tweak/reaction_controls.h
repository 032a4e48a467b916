// The tweak window's reaction box: a meter per band of the music at the
// running time, then the selected parameter's reactions (source, amount,
// attack, release, remove) and a button that adds one. The edits themselves
// are the session's ReactionEditor's; this only draws and hands them on.
#pragma once

#include <functional>
#include <string>

#include "platform/beats/music_bands.h"
#include "tweak/reaction_editor.h"

namespace rv3 {

// Draws the box `width` wide for parameter `param` (-1: none selected, the
// meters alone). The user's changes go to `later`, to run once the picture is
// complete; a refused value's or a failed save's message goes to `report`.
void DrawReactionControls(ReactionEditor& editor, int param, const beats::BandsFrame& now, float width,
                          const std::function<void(std::function<void()>)>& later,
                          const std::function<void(const std::string&)>& report);

}  // namespace rv3
