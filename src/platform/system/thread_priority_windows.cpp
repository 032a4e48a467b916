// On Windows the encoder's threads run one step below normal priority.
#include <windows.h>

#include "platform/system/thread_priority.h"

namespace rv3 {

void LowerThisThreadsPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

}  // namespace rv3
