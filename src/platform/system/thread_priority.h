// Lowering a thread's scheduling priority, so that work that can wait (the
// export's encoder, which has queued frames to catch up on) gives way to work
// that cannot (the renderer drawing one frame after the other).
#pragma once

namespace rv3 {

// Lowers the calling thread's scheduling priority; on Linux threads it starts
// from then on inherit the lower priority (Windows starts every thread at
// normal priority). Where the system refuses, the thread
// keeps its priority.
void LowerThisThreadsPriority();

}  // namespace rv3
