// The letterbox: the bars above and below the picture that the show's ratio
// asks for, and the default viewport between them. The start sets them, the
// live reload sets them again for a new ratio.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/screen_state.h"

namespace rv3 {

// For a back buffer `wholeHeight` pixels high: each bar is the height divided
// by the ratio, rounded half to even (the default rounding mode); the picture
// and the default viewport lie between the bars.
inline void SetLetterbox(ScreenState& screen, int wholeHeight, float ratio) {
  screen.CinemaBorderHeight = uint16_t(std::nearbyint(double(wholeHeight) / double(ratio)));
  screen.ScreenHeight = uint16_t(wholeHeight - 2 * screen.CinemaBorderHeight);
  screen.DefaultViewport = {0,   screen.CinemaBorderHeight, screen.ScreenWidth, screen.ScreenHeight, 0.0f,
                            1.0f};
}

}  // namespace rv3
