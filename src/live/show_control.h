// LiveControl in a show run (--start, the launcher's Start): a performer moves
// the running time (jump, pause, loop, steps by beat and bar), sets the tempo
// and holds live overrides, which the main loop lays over every drawn entry,
// and morphs them to a preset's values on the beat. The show's files and
// presets stay as specified: the verbs that edit a working preset are
// refused. The inputs and their mappings are left to others, the transport's
// arithmetic to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/engine_sink.h"
#include "performance/live_control.h"
#include "performance/overrides_layer.h"
#include "performance/preset_morph.h"
#include "platform/beats/tap_tempo.h"
#include "tweak/music_analysis.h"

namespace rv3 {

class TForm1;

class ShowControl final : public LiveControl {
 public:
  // Drives the show run of `form`; each kind of refused action is named
  // once through `log`.
  ShowControl(TForm1& form, EngineSink& log);

  ControlOutcome Apply(const ControlAction& action) override;
  // A held override, else the base value of the preset drawn last.
  std::optional<double> CurrentValue(ControlVerb verb, int parameter) const override;
  void TempoChanged(const TempoReading& tempo) override;
  void SetTapHandler(std::function<void(uint32_t now)> tap) override { tap_ = std::move(tap); }
  bool LaysOverrides() const override { return true; }

  // The beats that steps and the reactions' phases follow: the performer's
  // tempo when one was set, else the show's own grid (none without analysed
  // music: steps of a second).
  TimelineBeats Beats() const;

  // Once a frame, as soon as its running time is read: a morph under way
  // writes its values at the running time into the overrides. A morph starts
  // from what is drawn: the base values of the preset drawn on top, with the
  // overrides held laid over them; one layer of overrides serves every
  // entry, so each entry passes to preset n's values. Once it ends, the
  // overrides hold preset n's base values until cleared.
  void Frame();
  const std::optional<PresetMorph>& Morph() const { return layer_.Morph(); }
  // The performer's tempo the show follows; nothing while it follows its
  // own grid.
  const std::optional<TempoReading>& Tempo() const { return tempo_; }

 private:
  ControlOutcome Refuse(ControlVerb verb, std::string why);
  ControlOutcome Override(const ControlAction& action);
  ControlOutcome StartMorph(const ControlAction& action);

  TForm1& form_;
  EngineSink& log_;
  std::function<void(uint32_t now)> tap_;
  beats::TapTempo taps_;          // taps without a tempo keeper of the inputs'
  std::array<bool, 32> named_{};  // by verb: its refusal is in the log
  OverridesLayer layer_;
  std::optional<TempoReading> tempo_;
};

}  // namespace rv3
