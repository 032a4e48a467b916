// The status line itself, the same on every system; the request arrives
// through platform/system/status_request.h.
#include "app/host/status_signal.h"

#include "engine/form1.h"
#include "platform/gfx/device.h"

namespace rv3 {

std::string StatusLine(const TForm1& form) {
  return "rv3 status: running time " + std::to_string(form.Clock.runningTime) + " ms, frames " +
         std::to_string(form.Clock.renderedFrames) + ", live device objects " +
         std::to_string(gfx::RefCounted::LiveObjects());
}

}  // namespace rv3
