// The video driver of the author commands: offscreen only on a machine
// without a display, and never over a driver the user asked for.
#include "platform/system/headless_video.h"

#include <gtest/gtest.h>

namespace rv3 {
namespace {

TEST(HeadlessVideo, OffscreenOnlyWhenThereIsNoDisplayAndNoDriverAsked) {
  struct Case {
    const char *driver, *display, *wayland, *chosen;
  } cases[] = {
      {nullptr, nullptr, nullptr, "offscreen"},
      {"", "", "", "offscreen"},
      {"x11", nullptr, nullptr, ""},
      {nullptr, ":0", nullptr, ""},
      {nullptr, nullptr, "wayland-0", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeadlessVideoDriver(c.driver, c.display, c.wayland), c.chosen)
        << (c.driver ? c.driver : "-") << (c.display ? c.display : "-") << (c.wayland ? c.wayland : "-");
}

}  // namespace
}  // namespace rv3
