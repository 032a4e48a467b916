// The frame records of a show's sequence entries at the clock's running time,
// each with its own preset's reactions to the music: the one loop over the
// entries that the main loop draws from and the frame dump lists, and its
// variant for tweak mode's whole-show view.
#pragma once

#include <cstddef>

#include "core/engine_clock.h"
#include "core/scene_frame.h"
#include "core/show_data.h"
#include "render/build_frame.h"
#include "render/entry_time.h"
#include "render/live_overrides.h"
#include "render/show_reactions.h"

namespace rv3 {

// For each of the first SeqEntryCount entries, in order: its times at
// runningTime, EntryTime stored in the clock, build(index, entry, times,
// frame), then visit(index, frame).
template <typename Build, typename Visit>
void ForEachSequenceEntry(const ShowData& Show, EngineClock& Clock, Build&& build, Visit&& visit) {
  TScene1Frame frame;
  for (std::size_t i = 0; i < Show.SeqEntryCount && i < Show.SceneSeq.size(); ++i) {
    const TScene1SeqEntry& e = Show.SceneSeq[i];
    const EntryTimes times = ComputeEntryTimes(e, Clock.runningTime);
    Clock.EntryTime = times.EntryTime;
    build(i, e, times, frame);
    visit(i, static_cast<const TScene1Frame&>(frame));
  }
}

// Every entry's frame record with its preset becoming the working preset, as
// a run of the show builds them, then its preset's reactions applied at the
// running time, then the live overrides laid over them. A value out of range
// throws RangeError before that entry is visited.
template <typename Visit>
void ForEachEntryFrame(ShowData& Show, EngineClock& Clock, const ShowReactions& reactions,
                       const LiveOverrides& overrides, Visit&& visit) {
  ForEachSequenceEntry(
      Show, Clock,
      [&Show, &Clock, &reactions, &overrides](std::size_t, const TScene1SeqEntry& e, const EntryTimes& times,
                                              TScene1Frame& frame) {
        BuildEntryFrame(Show, Clock.EntryTime, e.PresetIndex, e.WindowStart, e.WindowEnd, times.SceneTime,
                        frame);
        reactions.Apply(e.PresetIndex, Clock.runningTime, Show.ParamBorders, frame);
        overrides.Apply(frame);
      },
      visit);
}

// The same records while the author edits the working preset: every entry
// evaluates its stored preset in place, so the working preset is never
// overwritten, and entry `editedEntry` (-1 for none) evaluates the working
// preset instead, with its own window and times. Without preset files every
// entry draws the working preset, as a run does. Each entry follows the
// reactions of its own preset, the edited one too.
template <typename Visit>
void ForEachEntryFrameBesideWorkingPreset(const ShowData& Show, EngineClock& Clock, int editedEntry,
                                          const ShowReactions& reactions, Visit&& visit) {
  ForEachSequenceEntry(
      Show, Clock,
      [&Show, &Clock, editedEntry, &reactions](std::size_t i, const TScene1SeqEntry& e,
                                               const EntryTimes& times, TScene1Frame& frame) {
        const TScene1ParamIArray* stored = StoredPreset(Show, e.PresetIndex);
        const bool edited = editedEntry >= 0 && i == static_cast<std::size_t>(editedEntry);
        BuildFrameFrom(edited || !stored ? Show.ScenePreset : *stored, Clock.EntryTime, e.WindowStart,
                       e.WindowEnd, times.SceneTime, frame);
        reactions.Apply(e.PresetIndex, Clock.runningTime, Show.ParamBorders, frame);
      },
      visit);
}

}  // namespace rv3
