// What the recorder asks of the tweak session: its running time, a snapshot
// of what it draws (the working preset, time, pause, loop, tempo, whole-show
// view), the working preset the randomiser changed, the morph an action
// started, the edited entry the timeline changes, and where sequence N's next
// take goes. Recording itself is the recorder's.
#pragma once

#include <functional>
#include <string>

#include "live/recorder.h"
#include "live/session_control.h"

namespace rv3 {

RecorderHooks SessionRecorderHooks(SessionControl& control, int sequence,
                                   std::function<void(const std::string&)> log);

}  // namespace rv3
