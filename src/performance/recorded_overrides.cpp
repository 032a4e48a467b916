// The overrides are worked out from the snapshot for every time asked, as
// the working preset is for a recording made in tweak mode.
#include "performance/recorded_overrides.h"

#include "performance/overrides_layer.h"

namespace rv3 {
namespace {

std::optional<TempoReading> TempoOf(double bpm, double beatAtMs) {
  if (bpm == 0.0) return std::nullopt;
  return TempoReading{bpm, beatAtMs};
}

}  // namespace

PlayedOverrides RecordedOverridesAt(const Recording& recording, double ms, const ShowData& show) {
  const RecordingSnapshot& start = recording.Snapshot;
  const TScene1ParamBorders& borders = show.ParamBorders;
  PlayedOverrides played;
  played.Tempo = TempoOf(start.Bpm, start.BeatAtMs);
  OverridesLayer layer(played.Overrides);
  for (int p = 0; p < kParamCount; ++p)
    if (const auto held = start.Overrides.Value(p)) layer.Set(borders[std::size_t(p)], p, *held);
  for (const RecordedEvent& e : recording.Events) {
    // Applied after the frame at its running time was drawn: the frames
    // after it show it.
    if (e.Ms >= ms || e.Kind != RecordedKind::Action) continue;
    layer.Settle(e.Ms, borders);
    const ControlAction& a = e.Action;
    const bool param = a.Parameter >= 0 && a.Parameter < kParamCount;
    switch (a.Verb) {
      case ControlVerb::SetBase:
        if (param) layer.Set(borders[std::size_t(a.Parameter)], a.Parameter, a.Value);
        break;
      case ControlVerb::ClearOverrides:
        if (param)
          layer.Release(a.Parameter);
        else
          layer.Clear();
        break;
      case ControlVerb::Morph:
        if (a.Parameter >= 0 && a.Parameter < int(show.ScenePresets.size()))
          layer.StartMorph(PresetDrawnOnTop(show), show.ScenePresets[std::size_t(a.Parameter)],
                           e.MorphStartMs, e.MorphLengthMs, e.Curve);
        break;
      case ControlVerb::Tempo:
        played.Tempo = TempoOf(a.Value, a.Value2);
        break;
      default:
        break;
    }
  }
  layer.Settle(ms, borders);
  return played;
}

}  // namespace rv3
