// Playing a show run's recording back, pure: the live overrides and the
// performer's tempo it held at running time t, from its snapshot and its
// events up to t in the order they were played, a morph under way included.
// The overrides change through OverridesLayer, as they did live; the main
// loop lays them over the show as it laid the live ones. Setting them on a
// run of the show is recording_show's.
//
// The time axis is recording_play's: an event stamped before t is applied,
// a jump, pause or loop moves nothing the player draws.
#pragma once

#include <optional>

#include "core/show_data.h"
#include "performance/live_control.h"
#include "performance/recording_file.h"
#include "render/live_overrides.h"

namespace rv3 {

struct PlayedOverrides {
  LiveOverrides Overrides;
  std::optional<TempoReading> Tempo;  // nothing: the show's own grid
};

// A morph starts from the preset `show` draws on top; a morph naming a preset
// the show lacks is passed over; values are clamped to the show's borders.
PlayedOverrides RecordedOverridesAt(const Recording& recording, double ms, const ShowData& show);

}  // namespace rv3
