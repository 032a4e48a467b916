// The show's reactions as every path draws them (a run, --render-frame,
// --export, the browser, tweak mode): each preset's side file, the music's
// bands and beat grid they follow, and each preset's reactions prepared
// against that music, or following a live input in its place. Reading one side file is scene's business,
// measuring the music the beats layer's; this only keeps the two together.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_sink.h"
#include "core/scene_frame.h"
#include "core/scene_types.h"
#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"
#include "render/live_reactions.h"
#include "render/reactions.h"
#include "scene/reactions_file.h"

namespace rv3 {

class ShowReactions {
 public:
  // Reads the side files of presets 0 to presetCount - 1 in `folder`, in
  // place of what was held. A file that does not read is named through
  // `sink` (file, line and text) and its preset follows nothing; the other
  // presets keep theirs.
  void ReadSideFiles(int presetCount, const TScene1ParamBorders& borders, EngineSink& sink,
                     std::string_view folder);
  // Reads preset `preset`'s side file again: an empty text, or the message
  // of the read that failed, in which case the preset keeps its last good
  // reactions.
  std::string ReadSideFile(int preset, const TScene1ParamBorders& borders, std::string_view folder);

  // Preset `preset`'s reactions, prepared again against the music in hand.
  void SetReactions(int preset, std::vector<Reaction> reactions);
  // None for a preset without reactions or past the presets.
  const std::vector<Reaction>& Reactions(int preset) const;
  // At least one preset has a reaction.
  bool Any() const;
  // A preset that one of `entries` draws has a reaction: only then is the
  // music analysed for a show run, so that a sequence drawing none of them
  // runs and logs as it did before.
  bool AnyDrawnBy(const std::vector<TScene1SeqEntry>& entries) const;
  int PresetCount() const { return static_cast<int>(reactions_.size()); }

  // The music the reactions follow; every preset's reactions are prepared
  // against it. Bands without frames (missing or silent music) leave every
  // value as it was evaluated.
  void SetMusic(beats::MusicBands bands, const beats::BarGrid& bars);
  bool HasMusic() const { return !bands_.Frames.empty(); }
  const beats::MusicBands& Bands() const { return bands_; }
  // The grid the beat's and the bar's phase follow: the music's, or the
  // performer's tempo over the music's bars.
  const beats::BarGrid& Bars() const { return bars_; }

  // A show run played live: the performer's tempo (tap, MIDI clock, a set
  // tempo) in place of the music's beat grid, kept across SetMusic; nothing
  // gives the music's grid back. Only reactions that follow a phase are
  // prepared again.
  void FollowTempo(const std::optional<beats::BeatGrid>& grid);

  // From here on the reactions follow a live input analysed every `hopMs`
  // (its frames handed over by AdvanceLive) in place of the music's bands;
  // the beat's and the bar's phase still come from the music's grid. Each
  // call starts every level afresh.
  void FollowLive(double hopMs);
  bool FollowsLive() const { return liveHopMs_ > 0.0; }
  // Every preset's reactions moved on by one frame of the live input.
  void AdvanceLive(const beats::BandsFrame& frame);
  // The live input's frames followed since FollowLive.
  std::size_t LiveFrames() const { return liveFrames_; }

  // After BuildFrame: the reactions of preset `preset` (an index past the
  // presets takes preset 0, as evaluation does) applied to `frame` at the
  // running time `ms`. Nothing without music, unless a live input is
  // followed.
  void Apply(int preset, double ms, const TScene1ParamBorders& borders, TScene1Frame& frame) const;

 private:
  void Prepare(std::size_t preset);

  std::vector<std::vector<Reaction>> reactions_;  // by preset
  std::vector<MusicReactions> prepared_;          // by preset, against bands_ and bars_
  std::vector<LiveReactions> live_;               // by preset, while a live input is followed
  double liveHopMs_ = 0.0;                        // 0: the music is followed
  std::size_t liveFrames_ = 0;
  void UseBars(const beats::BarGrid& bars);

  beats::MusicBands bands_;
  beats::BarGrid musicBars_;              // the music's own grid
  std::optional<beats::BeatGrid> tempo_;  // the performer's, laid over it
  beats::BarGrid bars_;                   // the one in effect
};

}  // namespace rv3
