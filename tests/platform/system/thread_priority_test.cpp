// The encoder's threads give way to the renderer: a lowered thread and every
// thread it starts run at a lower priority, and the thread that asked for
// none keeps its own.
#include "platform/system/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace rv3::testing {
namespace {

int NiceOfThisThread() { return getpriority(PRIO_PROCESS, id_t(gettid())); }

TEST(EncoderPriority, ALoweredThreadAndTheThreadsItStartsRunBelowTheRenderer) {
  const int renderer = NiceOfThisThread();
  if (renderer >= 19) GTEST_SKIP() << "already at the lowest priority";
  int lowered = renderer, started = renderer;
  std::thread([&] {
    LowerThisThreadsPriority();
    lowered = NiceOfThisThread();
    std::thread([&] { started = NiceOfThisThread(); }).join();
  }).join();
  EXPECT_GT(lowered, renderer);
  EXPECT_EQ(started, lowered);
  EXPECT_EQ(NiceOfThisThread(), renderer);
}

}  // namespace
}  // namespace rv3::testing
