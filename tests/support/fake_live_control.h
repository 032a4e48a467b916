// A LiveControl that records the actions it is given and answers the current
// values a test sets (an applied SetBase or oscillator value becomes the
// current value, as the real one's would; with laysOverrides, a parameter
// let go shows its `drawn` value again, as a show run's would), so that the
// MIDI and tempo routing is tested without a session.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "performance/live_control.h"

namespace rv3::testing {

class FakeLiveControl : public LiveControl {
 public:
  ControlOutcome Apply(const ControlAction& action) override {
    applied.push_back(action);
    if (action.Verb == ControlVerb::SetBase || action.Verb == ControlVerb::SetOscillator1 ||
        action.Verb == ControlVerb::SetOscillator2)
      values[{action.Verb, action.Parameter}] = action.Value;
    if (action.Verb == ControlVerb::Tap && tap) tap(tapTick);
    if (action.Verb == ControlVerb::ClearOverrides && drawn.contains(action.Parameter))
      values[{ControlVerb::SetBase, action.Parameter}] = drawn[action.Parameter];
    return {true, {}};
  }
  std::optional<double> CurrentValue(ControlVerb verb, int parameter) const override {
    auto it = values.find({verb, parameter});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void TempoChanged(const TempoReading& tempo) override { tempi.push_back(tempo); }
  void SetTapHandler(std::function<void(uint32_t now)> handler) override { tap = std::move(handler); }
  bool LaysOverrides() const override { return laysOverrides; }

  std::vector<ControlAction> applied;
  std::vector<TempoReading> tempi;
  std::map<std::pair<ControlVerb, int>, double> values;
  bool laysOverrides = false;
  std::map<int, double> drawn;  // by parameter: its base value without an override
  std::function<void(uint32_t)> tap;
  uint32_t tapTick = 0;
};

}  // namespace rv3::testing
