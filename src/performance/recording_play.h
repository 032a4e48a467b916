// Playing a recording back, pure: what the recording drew at running time t,
// from its snapshot and its events up to t in the order they were played,
// a morph under way included. Laying the result over a frame is
// recording_show's.
//
// What a recording made in tweak mode draws when played: what tweak mode drew
// live. Its picture depended on the working preset, the view (the whole show
// with the edited entry drawing the working preset, or the working preset
// alone at half the running time), the preset whose reactions the working
// preset follows, and the running time; the snapshot holds the first three
// as they were at the start, and the events change them.
//
// The time axis is the show's running time: the events are stamped with the
// running time of the last frame drawn before they were applied, and a player
// (--render-frame, --export, a show run) draws running time t with every
// event stamped before t applied in the order it was played; a morph moves
// to t itself, as the live run moved it once a frame's running time was read. Jump, pause and loop events do
// not move the player's clock: an export still renders running times 0 to its end. So a time the live run
// drew twice (after a jump or a loop back) plays as its last drawing once the events played later are stamped
// at or before it; events played before a jump back and stamped after t are not applied. While the live run
// was paused its frames all had one running time: the player draws that time as the frame before the pause's
// events drew it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/scene_types.h"
#include "performance/recording_file.h"

namespace rv3 {

struct PlayedState {
  TScene1ParamIArray Preset{};  // the working preset
  bool WholeShow = true;
  int EditedEntry = -1;   // the whole-show view's entry drawing the working preset; -1: none
  int PresetSource = 0;   // the preset whose reactions the working preset follows
  bool Morphing = false;  // a morph is under way and writes over the preset later on
};

// The state at `ms`: the snapshot with every event stamped before `ms`
// applied in the order written. `presets` are the show's presets (a preset load or a
// morph naming one it lacks is passed over); base values set by an action
// are clamped to `borders` as the live control clamped them.
PlayedState RecordedStateAt(const Recording& recording, double ms,
                            const std::vector<TScene1ParamIArray>& presets,
                            const TScene1ParamBorders& borders);

// The states RecordedStateAt gives, for a player that asks for one running
// time after the other: a time at or after the last one asked goes on from
// the last state through the events between; an earlier time, a time that
// reaches an event passed over since (one played after a jump back), or
// other presets or borders start again from the snapshot. The presets and
// borders are taken to hold their values while the same ones are passed.
class RecordingCursor {
 public:
  explicit RecordingCursor(const Recording& recording);  // kept by reference

  // Valid until the next call.
  const PlayedState& At(double ms, const std::vector<TScene1ParamIArray>& presets,
                        const TScene1ParamBorders& borders);

  // Events gone through since the cursor was made: each once in a forward play.
  std::size_t EventsGoneThrough() const { return goneThrough_; }

 private:
  void Restart(const std::vector<TScene1ParamIArray>& presets, const TScene1ParamBorders& borders);

  const Recording& recording_;
  // The earliest stamp of the events from i on (its last entry: none left).
  std::vector<double> earliestFrom_;
  PlayedState state_;                                         // the events gone through applied,
  std::optional<PresetMorph> morph_;                          // and the morph they left under way
  const std::vector<TScene1ParamIArray>* presets_ = nullptr;  // those of the state; null: none yet
  const TScene1ParamBorders* borders_ = nullptr;
  double lastMs_ = 0.0;
  std::size_t next_ = 0;     // the events before it are gone through
  double passedOver_ = 0.0;  // the earliest stamp of an event gone through but not applied
  std::size_t goneThrough_ = 0;
};

}  // namespace rv3
