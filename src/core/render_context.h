// What the render pass and its parts work on: the device objects, the screen,
// the show's data they look up (texture count, borders), the clock, the demo
// window (its outer size sets the camera's aspect) and where to report. The
// engine makes one per frame from its parts; a test builds the parts alone.
#pragma once

#include "core/device_objects.h"
#include "core/engine_clock.h"
#include "core/engine_sink.h"
#include "core/host.h"
#include "core/screen_state.h"
#include "core/show_data.h"

namespace rv3 {

struct RenderContext {
  DeviceObjects& Device;
  ScreenState& Screen;
  const ShowData& Show;
  const EngineClock& Clock;
  DemoWindow& Window;
  EngineSink& Sink;
  bool BbfxEnabled;  // the launcher's "Enable bbfx" box
};

}  // namespace rv3
