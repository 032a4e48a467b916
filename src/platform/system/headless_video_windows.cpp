// Windows always has a desktop, and SDL's offscreen driver has no OpenGL
// there: the author commands draw in a hidden window of the usual driver.
#include "platform/system/headless_video.h"

namespace rv3 {

void ChooseHeadlessVideo() {}

}  // namespace rv3
