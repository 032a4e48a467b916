// The key-help panel (F1 in the tweak window): every key of the show's window,
// the tweak window and its timeline, with what it does. The keys are those of
// the windows' own tables (window_keys.h); which key opens the panel, and
// where it is drawn, is the tweak window's business.
#pragma once

#include <string>
#include <vector>

#include "app/tweak/window_keys.h"

namespace rv3 {

enum class KeyWindow { Show, Tweak, Timeline };

struct KeyHelpLine {
  KeyWindow Where;
  std::vector<KeyChord> Keys;
  std::string Does;
};

// The panel's lines, in the order shown.
const std::vector<KeyHelpLine>& KeyHelpLines();
// "show", "tweak window", "timeline".
const char* KeyWindowName(KeyWindow where);
// The line's keys as the panel writes them: "Ctrl+Z, Ctrl+Y".
std::string KeysText(const KeyHelpLine& line);

// Draws the panel while `*open`; its close button clears `*open`.
void DrawKeyHelp(bool* open);

}  // namespace rv3
