// What the recorder asks of the tweak session: its running time, a snapshot
// of what it draws (the working preset, time, pause, loop, tempo, whole-show
// view), the working preset the randomiser changed, the morph an action
// started, the edited entry the timeline changes, and where a recording of
// sequence N goes (a new take, or as the session's takes say). Recording
// itself is the recorder's.
#pragma once

#include <functional>
#include <string>

#include "live/recorder.h"
#include "live/session_control.h"
#include "live/session_takes.h"

namespace rv3 {

RecorderHooks SessionRecorderHooks(SessionControl& control, int sequence,
                                   std::function<void(const std::string&)> log);
// The same, a recording going where `takes` say.
RecorderHooks SessionRecorderHooks(SessionControl& control, SessionTakes& takes, int sequence,
                                   std::function<void(const std::string&)> log);

}  // namespace rv3
