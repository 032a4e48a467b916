// Every test program runs headless, whoever starts it (ctest, a debugger, by
// hand): SDL's offscreen video, the disk audio driver writing to /dev/null,
// and message boxes written to standard error instead of waiting for a click.
// The settings reach the rv3 processes the end-to-end tests start. A variable
// that is already set wins, so the tests can still be watched on a display.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    setenv("RV3_BATCH", "1", 0);
  }
};

const HeadlessEnvironment headless;

}  // namespace
