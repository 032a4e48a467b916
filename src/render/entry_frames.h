// The frame records of a show's sequence entries at the clock's running time:
// the one loop over the entries that the main loop draws from and the frame
// dump lists.
#pragma once

#include <cstddef>

#include "core/engine_clock.h"
#include "core/scene_frame.h"
#include "core/show_data.h"
#include "render/build_frame.h"
#include "render/entry_time.h"

namespace rv3 {

// For each of the first SeqEntryCount entries, in order: its times at
// runningTime, EntryTime stored in the clock, its frame record built (its
// preset becoming the working preset), then visit(index, frame). A value out
// of range throws RangeError before that entry is visited.
template <typename Visit>
void ForEachEntryFrame(ShowData& Show, EngineClock& Clock, Visit&& visit) {
  TScene1Frame frame;
  for (std::size_t i = 0; i < Show.SeqEntryCount && i < Show.SceneSeq.size(); ++i) {
    const TScene1SeqEntry& e = Show.SceneSeq[i];
    const EntryTimes times = ComputeEntryTimes(e, Clock.runningTime);
    Clock.EntryTime = times.EntryTime;
    BuildEntryFrame(Show, Clock.EntryTime, e.PresetIndex, e.WindowStart, e.WindowEnd, times.SceneTime, frame);
    visit(i, static_cast<const TScene1Frame&>(frame));
  }
}

}  // namespace rv3
