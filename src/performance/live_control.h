// LiveControl: the one object that applies a performer's actions. In tweak
// mode every action goes through the tweak session's commands, with the same
// undo; in a show run it moves the running time, pause, loop and tempo and
// holds a layer of live overrides laid over each drawn entry after its frame
// is built. Reading OSC or MIDI, mappings and soft takeover are left to the
// inputs, which ask it for a parameter's current value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "performance/control_action.h"

namespace rv3 {

// Why an action was refused (empty: it was applied).
struct ControlOutcome {
  bool Applied = false;
  std::string Refusal;  // "parameter 94 is no parameter", "value is not a number", ...
};
inline ControlOutcome AppliedOutcome() { return {true, {}}; }

// A tempo as one source reads it: bpm, and a time at which a beat falls,
// in ms of running time.
struct TempoReading {
  double Bpm = 0.0;
  double BeatAtMs = 0.0;
};

class LiveControl {
 public:
  virtual ~LiveControl() = default;

  // Applies one action on the main loop's turn; values are clamped to the
  // parameter's borders, NaN and infinities refused.
  virtual ControlOutcome Apply(const ControlAction& action) = 0;
  // The value a control of `verb` (SetBase, SetOscillator1, SetOscillator2)
  // on `parameter` meets now, for soft takeover; nothing for other verbs or
  // no such parameter.
  virtual std::optional<double> CurrentValue(ControlVerb verb, int parameter) const = 0;
  // The tempo changed (tap, MIDI clock, OSC): beats and bars, steps and
  // morphs follow it from now on.
  virtual void TempoChanged(const TempoReading& tempo) = 0;
  // Where a Tap action goes (the tap tempo's keeper, which then calls
  // TempoChanged); `now` is the tick counter in ms.
  virtual void SetTapHandler(std::function<void(uint32_t now)> tap) = 0;
  // A parameter's value set here is an override laid over the show, which a
  // control back at its rest lets go (a show run); false where a value set
  // is an edit that stays (tweak mode).
  virtual bool LaysOverrides() const { return false; }
};

}  // namespace rv3
