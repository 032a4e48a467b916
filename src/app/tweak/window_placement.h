// Where the tweak window opens: beside the show's window, not over it. Both
// stay inside the desktop when they fit side by side; the tweak window gives
// up width down to a minimum first; on a desktop too narrow even for that,
// the show goes to the left edge and the tweak window to the right edge, so
// they overlap as little as the desktop allows.
#pragma once

namespace rv3 {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlaces {
  WindowRect show, tweak;
};

struct TweakSize {
  int width = 0, height = 0;
  int minWidth = 0;  // narrower, its controls no longer fit
  int gap = 0;       // between the two windows
};

// `desktop` is the usable desktop, `show` the show's window as it stands
// (outer size); every size is an outer size, frames included.
WindowPlaces PlaceTweakBesideShow(const WindowRect& desktop, const WindowRect& show, const TweakSize& tweak);

}  // namespace rv3
