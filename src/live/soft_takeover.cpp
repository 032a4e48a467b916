// Meeting is within a step or a crossing between two moves: a fast turn can
// jump past the value without landing on it.
#include "live/soft_takeover.h"

#include <cmath>

namespace rv3 {

bool SoftTakeover::Move(double value, double current, double step) {
  // A parameter's value may be rounded to its type when applied: allow half
  // a step more before taking it as moved by someone else.
  if (held_ && std::fabs(current - sent_) > 1.5 * step) held_ = false;
  if (!held_) {
    const bool meets = std::fabs(value - current) <= step;
    const bool crossed = last_ && (*last_ - current) * (value - current) <= 0;
    held_ = meets || crossed;
  }
  last_ = value;
  if (held_) sent_ = value;
  return held_;
}

}  // namespace rv3
