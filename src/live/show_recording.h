// What the recorder asks of a show run: its running time, a snapshot of what
// its drawing depends on besides the show's files (running time, pause, loop,
// the performer's tempo, the overrides held), the morph an action started,
// and where the next take of the sequence it plays goes. Recording itself is
// the recorder's; playing it back recorded_overrides'.
#pragma once

#include <functional>
#include <string>

#include "live/recorder.h"
#include "live/show_control.h"

namespace rv3 {

RecorderHooks ShowRecorderHooks(ShowControl& control, TForm1& form,
                                std::function<void(const std::string&)> log);

}  // namespace rv3
