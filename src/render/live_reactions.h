// A preset's reactions following a live input: each reaction's level follows
// the input's frames of bands hop by hop with the reaction's own attack and
// release, and the frame loop draws the latest. The input's analysis is the
// beats layer's business; the music file's reactions are in reactions.h.
#pragma once

#include <vector>

#include "core/scene_frame.h"
#include "core/scene_types.h"
#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"
#include "scene/reactions_file.h"

namespace rv3 {

class LiveReactions {
 public:
  LiveReactions(const std::vector<Reaction>& reactions, double hopMs);

  // Each reaction's level moved on by one frame of the input.
  void Advance(const beats::BandsFrame& frame);
  // Every reaction applied, in order, to `frame` (which BuildFrame has
  // filled); the beat's and the bar's phase come from the show's grid at
  // running time `ms`, unsmoothed, since the input has no grid of its own.
  void Apply(const beats::BarGrid& bars, double ms, const TScene1ParamBorders& borders,
             TScene1Frame& frame) const;

 private:
  struct Follower {
    Reaction What;
    int Field;
    beats::LevelFollower Level;
  };
  std::vector<Follower> followers_;
};

}  // namespace rv3
