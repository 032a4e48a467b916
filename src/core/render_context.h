// What the render pass and its parts work on: the device objects and the
// screen they draw to, the demo window (its outer size sets the camera's
// aspect), where to report, and the few values they read of the show and
// the clock. The engine makes one per entry drawn; a test builds the parts
// alone.
#pragma once

#include <cstdint>

#include "core/device_objects.h"
#include "core/engine_sink.h"
#include "core/host.h"
#include "core/screen_state.h"

namespace rv3 {

struct RenderContext {
  DeviceObjects& Device;
  ScreenState& Screen;
  DemoWindow& Window;
  EngineSink& Sink;
  uint32_t RunningTime;         // the show's running time in ms
  uint8_t TextureCount;         // the textures loaded; a larger index draws texture 0
  uint8_t ScreenCopyModeLimit;  // the highest screen-copy pattern the show's borders let through
  bool BbfxEnabled;             // the launcher's "Enable bbfx" box
};

}  // namespace rv3
