// The live levels are followed as the music file's are prepared (one
// LevelFollower step per analysis frame), so that a reaction moves the same
// way on the input as on the file.
#include "render/live_reactions.h"

#include "platform/beats/beat_phase.h"
#include "render/reactions.h"

namespace rv3 {

LiveReactions::LiveReactions(const std::vector<Reaction>& reactions, double hopMs) {
  for (const Reaction& r : reactions)
    followers_.push_back({r, ReactionField(r.Param), beats::LevelFollower(hopMs, r.AttackMs, r.ReleaseMs)});
}

void LiveReactions::Advance(const beats::BandsFrame& frame) {
  for (Follower& f : followers_) f.Level.Follow(static_cast<float>(FrameSourceLevel(f.What.Source, frame)));
}

void LiveReactions::Apply(const beats::BarGrid& bars, double ms, const TScene1ParamBorders& borders,
                          TScene1Frame& frame) const {
  for (const Follower& f : followers_) {
    const bool phase = f.What.Source == ReactionSource::Beat || f.What.Source == ReactionSource::Bar;
    const double level = !phase                                  ? f.Level.Level()
                         : f.What.Source == ReactionSource::Beat ? beats::BeatPhaseAt(bars.Grid, ms)
                                                                 : beats::BarPhaseAt(bars, ms);
    ApplyReaction(f.What, f.Field, level, borders, frame);
  }
}

}  // namespace rv3
