// Every test program on Windows (under Wine on a virtual X display, or on a
// desktop): SDL's own windows video driver, which has OpenGL there (the
// offscreen one has none), its dummy audio driver, and message boxes written
// to standard error. The settings reach the rv3 processes the end-to-end
// tests start; a variable that is already set wins.
#include <cstdlib>

namespace {

void SetIfUnset(const char* name, const char* value) {
  const char* now = std::getenv(name);
  if (!now || !*now) _putenv_s(name, value);
}

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    SetIfUnset("SDL_VIDEODRIVER", "windows");
    SetIfUnset("SDL_AUDIODRIVER", "dummy");
    SetIfUnset("RV3_BATCH", "1");
  }
};

const HeadlessEnvironment headless;

}  // namespace
