// The CPU figure's arithmetic with chosen times.
#include "platform/sound/cpu_meter.h"

#include <gtest/gtest.h>

namespace rv3::sound {
namespace {

TEST(CpuMeter, ShareOfBusyTimePerWindow) {
  CpuMeter m;
  m.Reset(10.0);
  EXPECT_EQ(m.Percent(10.5), 0.0f) << "no window closed yet";
  m.AddBusy(10.1, 10.15);
  m.AddBusy(10.6, 10.65);
  EXPECT_EQ(m.Percent(10.99), 0.0f);
  EXPECT_NEAR(m.Percent(11.0), 10.0f, 1e-3);  // 0.1 s of 1 s
  // The next window starts where the last one closed; the figure holds until it closes.
  m.AddBusy(11.2, 11.7);
  EXPECT_NEAR(m.Percent(11.9), 10.0f, 1e-3);
  EXPECT_NEAR(m.Percent(12.0), 50.0f, 1e-3);
  // An idle window reads 0.
  EXPECT_NEAR(m.Percent(13.5), 0.0f, 1e-6);
}

TEST(CpuMeter, AWindowCanCloseInsideAStretchOfWork) {
  CpuMeter m;
  m.Reset(0.0);
  m.AddBusy(0.0, 2.0);  // the window closes at the end of the work
  EXPECT_NEAR(m.Percent(2.0), 100.0f, 1e-3);
  m.AddBusy(2.5, 2.4);  // a clock that went back counts nothing
  EXPECT_NEAR(m.Percent(3.0), 0.0f, 1e-6);
}

}  // namespace
}  // namespace rv3::sound
