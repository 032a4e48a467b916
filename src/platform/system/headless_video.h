// The video driver of the author commands, which never show a window. On a
// machine without a display SDL would try the desktop drivers first, and the
// Wayland client library then writes "error: XDG_RUNTIME_DIR is invalid or
// not set in the environment." on standard error before SDL goes on to its
// offscreen driver; that driver is chosen at once instead.
#pragma once

#include <string>

namespace rv3 {

// The driver to ask SDL for, given the environment's SDL_VIDEODRIVER, DISPLAY
// and WAYLAND_DISPLAY: "offscreen" when none of them is set (empty counts as
// not set), else empty (SDL chooses as usual). Pure, for tests.
std::string HeadlessVideoDriver(const char* videoDriver, const char* display, const char* waylandDisplay);

// Applies that choice for this process; call before the video system starts.
void ChooseHeadlessVideo();

}  // namespace rv3
