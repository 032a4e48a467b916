// On Linux a nice value belongs to each thread, not to the whole process.
#include "platform/system/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace rv3 {

void LowerThisThreadsPriority() {
#if defined(__linux__)
  constexpr int kNicer = 10;
  const id_t thread = id_t(gettid());
  const int now = getpriority(PRIO_PROCESS, thread);  // -1 is also a valid value
  setpriority(PRIO_PROCESS, thread, now + kNicer);
#endif
}

}  // namespace rv3
