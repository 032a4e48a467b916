// Preparing runs once per side file and per music; Apply is a lookup per
// reaction, so a frame pays only for the reactions of the presets it draws.
#include "render/show_reactions.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"

namespace rv3 {

namespace {

// An empty list that outlives every call, so Reactions can return a reference for a preset it does
// not hold.
const std::vector<Reaction> kNoReactions;

// Only Beat and Bar reactions read the beat grid, so UseBars prepares again only the presets that
// have one of these.
bool FollowsPhase(const Reaction& r) {
  return r.Source == ReactionSource::Beat || r.Source == ReactionSource::Bar;
}

}  // namespace

void ShowReactions::ReadSideFiles(int presetCount, const TScene1ParamBorders& borders, EngineSink& sink,
                                  std::string_view folder) {
  // A negative count clamps to zero. The three per-preset vectors are rebuilt to the same size,
  // which drops every earlier reaction, so a preset whose file fails is left with none.
  reactions_.assign(static_cast<std::size_t>(std::max(0, presetCount)), {});
  prepared_.assign(reactions_.size(), {});
  live_.assign(reactions_.size(), LiveReactions({}, liveHopMs_));
  // A failing file is logged and the loop goes on, so one bad side file never stops the others
  // from loading.
  for (int n = 0; n < presetCount; ++n)
    if (std::string failed = ReadSideFile(n, borders, folder); !failed.empty())
      sink.LogNotice("reactions not used: " + failed);
}

std::string ShowReactions::ReadSideFile(int preset, const TScene1ParamBorders& borders,
                                        std::string_view folder) {
  const std::string file = ReactionsFileName(preset, folder);
  std::vector<Reaction> read;
  try {
    // A nonzero result is an errno-style code passed to strerror. A ConversionError carries its
    // own message, which is returned as it is. Either way SetReactions is not reached, so the
    // preset keeps what it held.
    if (const int error = ReadReactionsFile(file, borders, read); error != 0)
      return file + " could not be read: " + std::strerror(error);
  } catch (const ConversionError& e) {
    return e.what();
  }
  SetReactions(preset, std::move(read));
  return "";
}

void ShowReactions::SetReactions(int preset, std::vector<Reaction> reactions) {
  // A negative preset is ignored. A preset past the end grows all three vectors in step, so
  // Prepare can index prepared_ and live_ at `n`.
  if (preset < 0) return;
  const auto n = static_cast<std::size_t>(preset);
  if (n >= reactions_.size()) {
    reactions_.resize(n + 1);
    prepared_.resize(n + 1);
    live_.resize(n + 1, LiveReactions({}, liveHopMs_));
  }
  reactions_[n] = std::move(reactions);
  Prepare(n);
}

const std::vector<Reaction>& ShowReactions::Reactions(int preset) const {
  return preset >= 0 && static_cast<std::size_t>(preset) < reactions_.size()
             ? reactions_[static_cast<std::size_t>(preset)]
             : kNoReactions;
}

bool ShowReactions::Any() const {
  for (const std::vector<Reaction>& r : reactions_)
    if (!r.empty()) return true;
  return false;
}

bool ShowReactions::AnyDrawnBy(const std::vector<TScene1SeqEntry>& entries) const {
  for (const TScene1SeqEntry& entry : entries) {
    // A preset index past the held presets falls back to preset 0, the same rule Apply uses.
    const int preset = entry.PresetIndex < reactions_.size() ? entry.PresetIndex : 0;  // as evaluation does
    if (!Reactions(preset).empty()) return true;
  }
  return false;
}

void ShowReactions::SetMusic(beats::MusicBands bands, const beats::BarGrid& bars) {
  bands_ = std::move(bands);
  musicBars_ = bars;
  // musicBars_ keeps the music's own grid. If a performer tempo is set, bars_ takes that tempo's
  // beat grid but keeps the music's beats per bar and bar start.
  bars_ = bars;
  if (tempo_) bars_.Grid = *tempo_;
  for (std::size_t n = 0; n < reactions_.size(); ++n) Prepare(n);
}

void ShowReactions::FollowTempo(const std::optional<beats::BeatGrid>& grid) {
  tempo_ = grid;
  // The grid starts from musicBars_, not bars_. An empty `grid` therefore clears tempo_ and puts
  // the music's own grid back in effect.
  beats::BarGrid bars = musicBars_;
  if (grid) bars.Grid = *grid;
  UseBars(bars);
}

void ShowReactions::UseBars(const beats::BarGrid& bars) {
  // An unchanged grid costs nothing. Otherwise only the presets with a Beat or Bar reaction depend
  // on bars_ and are prepared again.
  if (bars == bars_) return;
  bars_ = bars;
  for (std::size_t n = 0; n < reactions_.size(); ++n)
    if (std::any_of(reactions_[n].begin(), reactions_[n].end(), FollowsPhase)) Prepare(n);
}

void ShowReactions::Prepare(std::size_t preset) {
  // No reactions, or no music frames, gives an empty MusicReactions, which Apply then skips.
  prepared_[preset] = reactions_[preset].empty() || !HasMusic()
                          ? MusicReactions{}
                          : PrepareReactions(reactions_[preset], bands_, bars_);
  // While a live input is followed, the preset's LiveReactions is replaced with one built from its
  // current reactions.
  if (FollowsLive()) live_[preset] = LiveReactions(reactions_[preset], liveHopMs_);
}

void ShowReactions::FollowLive(double hopMs) {
  liveHopMs_ = hopMs;
  // The count restarts so LiveFrames counts only the frames since this call.
  liveFrames_ = 0;
  for (std::size_t n = 0; n < reactions_.size(); ++n) live_[n] = LiveReactions(reactions_[n], hopMs);
}

void ShowReactions::AdvanceLive(const beats::BandsFrame& frame) {
  // Every preset is advanced, not only the drawn one, so a preset drawn later has followed every
  // frame.
  for (LiveReactions& preset : live_) preset.Advance(frame);
  ++liveFrames_;
}

void ShowReactions::Apply(int preset, double ms, const TScene1ParamBorders& borders,
                          TScene1Frame& frame) const {
  // Nothing is applied when no presets are held or there is neither music nor a live input.
  if (prepared_.empty() || (!HasMusic() && !FollowsLive())) return;
  std::size_t n = preset >= 0 ? static_cast<std::size_t>(preset) : 0;
  // A negative index or one past the end uses preset 0. For example, preset 7 with 3 presets held
  // applies preset 0.
  if (n >= prepared_.size()) n = 0;
  // A live input wins over the music's prepared reactions, and bars_ still gives it the beat's and
  // the bar's phase.
  if (FollowsLive())
    live_[n].Apply(bars_, ms, borders, frame);
  else if (!prepared_[n].Reactions.empty())
    ApplyReactions(prepared_[n], ms, borders, frame);
}

}  // namespace rv3
