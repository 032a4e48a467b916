// The sound layer's CPU figure: busy time over elapsed time per window.
#include "platform/sound/cpu_meter.h"

namespace rv3::sound {

void CpuMeter::Reset(double now) {
  windowStart_ = now;
  busy_ = 0;
  percent_ = 0;
}

void CpuMeter::AddBusy(double begin, double end) {
  if (end > begin) busy_ += end - begin;
  Roll(end);
}

float CpuMeter::Percent(double now) {
  Roll(now);
  return percent_;
}

void CpuMeter::Roll(double now) {
  const double elapsed = now - windowStart_;
  if (elapsed < kWindowSeconds) return;
  percent_ = static_cast<float>(busy_ / elapsed * 100.0);
  windowStart_ = now;
  busy_ = 0;
}

}  // namespace rv3::sound
