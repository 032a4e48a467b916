// Where Present puts the back buffer on the window: as large as fits with the
// back buffer's shape, centred, so a fullscreen show on a display of another
// shape gets black bars at the sides or at top and bottom.
#pragma once

namespace rv3::gfx::gl {

struct PresentArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest area of width:height that fits a drawable of the given size,
// centred in it (rounded to whole pixels).
PresentArea FitKeepingAspect(int width, int height, int drawableWidth, int drawableHeight);

}  // namespace rv3::gfx::gl
