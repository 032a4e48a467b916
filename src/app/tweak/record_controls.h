// The tweak window's record row: the record button, which take plays, and
// what a recording of a sequence that already has a take does (chosen ahead
// for OSC and MIDI, or asked in a small modal when the button or F9 starts
// one). The choices are the session's takes' (live/session_takes); starting
// and stopping is the recorder's, handed in as `toggle`.
#pragma once

#include <functional>

#include "live/session_takes.h"

namespace rv3 {

struct RecordControls {
  bool asking = false;  // the question is open
};

// The button or F9: stops a recording under way, starts one at once when the
// sequence has no take, and otherwise opens the question. `later` runs the
// toggle once the picture is complete.
void PressRecord(RecordControls& controls, const SessionTakes& takes, bool recording,
                 const std::function<void()>& toggle,
                 const std::function<void(std::function<void()>)>& later);
// The row under the files, and the question while it is open.
void DrawRecordControls(RecordControls& controls, SessionTakes& takes, bool recording,
                        const std::function<void()>& toggle,
                        const std::function<void(std::function<void()>)>& later);
void DrawTakeQuestion(RecordControls& controls, SessionTakes& takes, const std::function<void()>& toggle,
                      const std::function<void(std::function<void()>)>& later);

}  // namespace rv3
