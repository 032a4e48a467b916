#include "app/tweak/window_placement.h"

#include <algorithm>

namespace rv3 {
namespace {

// `at` moved so that [at, at + size) lies inside [start, start + room) where
// it can; a window larger than the room starts at the room's start.
int Inside(int at, int size, int start, int room) {
  return std::max(start, std::min(at, start + room - size));
}

}  // namespace

WindowPlaces PlaceTweakBesideShow(const WindowRect& desktop, const WindowRect& show, const TweakSize& tweak) {
  WindowPlaces p;
  p.show = show;
  p.tweak.width = tweak.width;
  p.tweak.height = std::min(tweak.height, desktop.height);
  const int room = desktop.width - show.width - tweak.gap;  // beside the show
  if (room >= tweak.width) {
    // Both fit: the pair is centred where the show was centred, inside the desktop.
    const int pair = show.width + tweak.gap + tweak.width;
    p.show.x = Inside(show.x + show.width / 2 - pair / 2, pair, desktop.x, desktop.width);
  } else {
    p.show.x = desktop.x;
    p.tweak.width = std::max(room, tweak.minWidth);
  }
  p.tweak.x = std::min(p.show.x + show.width + tweak.gap, desktop.x + desktop.width - p.tweak.width);
  p.tweak.x = std::max(p.tweak.x, desktop.x);
  p.show.y = Inside(show.y, show.height, desktop.y, desktop.height);
  p.tweak.y = Inside(p.show.y, p.tweak.height, desktop.y, desktop.height);
  return p;
}

}  // namespace rv3
