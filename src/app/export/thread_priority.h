// Encoding gives way to rendering on a busy machine: the renderer draws one
// frame after the other, while the encoder has queued frames to catch up on.
#pragma once

namespace rv3 {

// Lowers the calling thread's scheduling priority; on Linux threads it starts
// from then on inherit the lower priority (Windows starts every thread at
// normal priority). Where the system refuses, the thread
// keeps its priority.
void LowerThisThreadsPriority();

}  // namespace rv3
