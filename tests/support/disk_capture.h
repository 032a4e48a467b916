// The live input tests play a click track into a capture device through
// SDL's disk audio driver (SDL_DISKAUDIOFILEIN). Under Wine, where the
// Windows build's tests run, that driver gives no capture device, so those
// tests say so and skip there.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define RV3_NEEDS_DISK_CAPTURE() GTEST_SKIP() << "SDL's disk capture driver does not capture under Wine"
#else
#define RV3_NEEDS_DISK_CAPTURE() static_cast<void>(0)
#endif
