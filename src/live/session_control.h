// LiveControl in tweak mode: every action reaches the tweak session through
// the commands its window uses (Form2's parameter edits and preset list, the
// timeline's jumps, pause, loop and steps, the beat grid's tempo and taps),
// so each change is one step of the same undo history. Morphs play here,
// frame by frame. The inputs and their mappings are left to others.
#pragma once

#include <cstdint>
#include <optional>

#include "performance/live_control.h"
#include "performance/preset_morph.h"
#include "tweak/tweak_session.h"

namespace rv3 {

class SessionControl final : public LiveControl {
 public:
  // Drives `session`, which must be Live() (tweak mode).
  explicit SessionControl(TweakSession& session);

  ControlOutcome Apply(const ControlAction& action) override;
  std::optional<double> CurrentValue(ControlVerb verb, int parameter) const override;
  void TempoChanged(const TempoReading& tempo) override;
  void SetTapHandler(std::function<void(uint32_t now)> tap) override { tap_ = std::move(tap); }

  // Once a frame, when its running time has been read and before it is
  // drawn: a morph under way writes its preset at the running time into the
  // working preset.
  void Frame();
  // The morph under way or waiting for its beat; nothing when none.
  const std::optional<PresetMorph>& Morph() const { return morph_; }
  TweakSession& Session() { return session_; }
  // How morphs ease (linear by default).
  void SetMorphCurve(MorphCurve curve) { curve_ = curve; }
  MorphCurve MorphCurveChosen() const { return curve_; }

 private:
  ControlOutcome SetValue(const ControlAction& action);
  ControlOutcome StartMorph(const ControlAction& action);
  double RunningMs() const;

  TweakSession& session_;
  std::function<void(uint32_t now)> tap_;
  std::optional<PresetMorph> morph_;
  int morphCount_ = 0;  // names each morph's undo step
  MorphCurve curve_ = MorphCurve::Linear;
  TScene1ParamIArray morphed_;
};

}  // namespace rv3
