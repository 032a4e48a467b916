// The bridging events are stamped one millisecond before the addition's
// running time, since an event shows from the running times after its stamp
// on: so the frame at that running time already draws what was drawn when
// the addition started.
#include "live/take_join.h"

#include "performance/recording_play.h"

namespace rv3 {
namespace {

// What the take has set by `ms` that the player does not draw: pause, loop
// and tempo, from its snapshot and its events stamped before `ms`.
struct Transport {
  bool Paused = false;
  double LoopStart = 0, LoopEnd = 0;  // as the events hold them, however written by hand
  double Bpm = 0.0;
};

Transport TransportAt(const Recording& take, uint32_t ms) {
  const RecordingSnapshot& s = take.Snapshot;
  Transport t{s.Paused, double(s.LoopStart), double(s.LoopEnd), s.Bpm};
  for (const RecordedEvent& e : take.Events) {
    if (e.Ms >= ms || e.Kind != RecordedKind::Action) continue;
    const ControlAction& a = e.Action;
    if (a.Verb == ControlVerb::Pause) t.Paused = a.Value != 0;
    if (a.Verb == ControlVerb::Loop) t.LoopStart = a.Value, t.LoopEnd = a.Value2;
    if (a.Verb == ControlVerb::Tempo) t.Bpm = a.Value;
  }
  return t;
}

bool SameValues(const TScene1ParamInterface& a, const TScene1ParamInterface& b) {
  return a.BaseVal == b.BaseVal && a.OscForm == b.OscForm && a.Osc1 == b.Osc1 && a.Osc2 == b.Osc2;
}

}  // namespace

Recording JoinedTake(Recording take, const RecordingSnapshot& drawn, double beatAtMs,
                     const std::vector<TScene1ParamIArray>& presets, const TScene1ParamBorders& borders) {
  const uint32_t at = drawn.Ms;
  const uint32_t stamp = at > 0 ? at - 1 : 0;
  PlayedState played = RecordedStateAt(take, at, presets, borders);
  const Transport transport = TransportAt(take, at);
  std::vector<RecordedEvent> bridge;
  auto add = [&](ControlAction action) {
    RecordedEvent e;
    e.Ms = stamp;
    e.Action = action;
    bridge.push_back(e);
  };
  // A preset load ends a morph the take still plays and names the preset
  // whose reactions the drawn one follows; the values that differ from it
  // are set after.
  const bool presetKnown = drawn.PresetSource >= 0 && drawn.PresetSource < int(presets.size());
  if ((played.Morphing || played.PresetSource != drawn.PresetSource) && presetKnown) {
    add({ControlVerb::LoadPreset, drawn.PresetSource});
    played.Preset = presets[size_t(drawn.PresetSource)];
  }
  for (int p = 0; p < kParamCount; ++p) {
    const TScene1ParamInterface& now = drawn.Preset[size_t(p)];
    if (SameValues(played.Preset[size_t(p)], now)) continue;
    RecordedEvent e;
    e.Ms = stamp;
    e.Kind = RecordedKind::Param;
    e.Action = {ControlVerb::Randomise, p};
    e.Values = now;
    bridge.push_back(e);
  }
  if (played.WholeShow != drawn.WholeShow) add({ControlVerb::WholeShow, -1, drawn.WholeShow ? 1.0 : 0.0});
  if (transport.Paused != drawn.Paused) add({ControlVerb::Pause, -1, drawn.Paused ? 1.0 : 0.0});
  if (transport.LoopStart != double(drawn.LoopStart) || transport.LoopEnd != double(drawn.LoopEnd))
    add({ControlVerb::Loop, -1, double(drawn.LoopStart), double(drawn.LoopEnd)});
  if (drawn.Bpm > 0 && transport.Bpm != drawn.Bpm) add({ControlVerb::Tempo, -1, drawn.Bpm, beatAtMs});
  take.Events.insert(take.Events.end(), bridge.begin(), bridge.end());
  return take;
}

}  // namespace rv3
