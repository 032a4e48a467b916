// The key-help panel (F1 in the tweak window): every key of the show window
// and the tweak window, as the README's key table lists them. Which key opens
// it, and where it is drawn, is the tweak window's business.
#pragma once

namespace rv3 {

// Draws the panel while `*open`; its close button clears `*open`.
void DrawKeyHelp(bool* open);

}  // namespace rv3
