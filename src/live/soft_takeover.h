// Soft takeover: a knob or fader takes hold of a parameter only once it has
// met the parameter's current value (come within one of its steps, or passed
// it), so that touching a control never makes the picture jump. When the
// parameter is moved by anything else (a preset, OSC, the tweak window), the
// control lets go until it meets the value again. Pure.
#pragma once

#include <optional>

namespace rv3 {

class SoftTakeover {
 public:
  // The control moved to `value` (in the parameter's units) while the
  // parameter is at `current`; `step` is one step of the control in those
  // units. True when the control holds the parameter and `value` is to be
  // applied.
  bool Move(double value, double current, double step);

  bool Held() const { return held_; }
  // The control's last value, if it has moved.
  std::optional<double> Last() const { return last_; }

 private:
  bool held_ = false;
  std::optional<double> last_;  // where the control was
  double sent_ = 0.0;           // the value last applied while held
};

}  // namespace rv3
