// A reaction's smoothing runs once over the music's frames when it is
// prepared, so that drawing at any time, in any order, is a lookup.
#include "render/reactions.h"

#include <algorithm>
#include <cmath>

#include "platform/beats/beat_phase.h"
#include "render/scene_frame_fields.h"

namespace rv3 {

namespace {

// Beat and Bar are the only sources whose level comes from the bar grid rather than from a frame
// of bands.
bool IsPhase(ReactionSource s) { return s == ReactionSource::Beat || s == ReactionSource::Bar; }

}  // namespace

double FrameSourceLevel(ReactionSource s, const beats::BandsFrame& f) {
  switch (s) {
    case ReactionSource::Bass:
    case ReactionSource::LowMid:
    case ReactionSource::HighMid:
    case ReactionSource::High:
      // The source's distance from Bass is the index into Level, so the four band sources must
      // stay consecutive in ReactionSource; the onsets below follow the same rule counted from
      // BassOnset.
      return f.Level[static_cast<std::size_t>(s) - static_cast<std::size_t>(ReactionSource::Bass)];
    case ReactionSource::Loudness:
      return f.Loudness;
    case ReactionSource::BassOnset:
    case ReactionSource::LowMidOnset:
    case ReactionSource::HighMidOnset:
    case ReactionSource::HighOnset:
      return f.Onset[static_cast<std::size_t>(s) - static_cast<std::size_t>(ReactionSource::BassOnset)] ? 1.0
                                                                                                        : 0.0;
    // Beat, Bar and any other source read 0 here; SourceLevelAt computes the phases instead.
    default:
      return 0.0;
  }
}

// A linear scan that returns the first field whose Param matches, so a parameter absent from the
// table yields -1.
int ReactionField(int param) {
  for (int i = 0; i < kFrameFieldCount; ++i)
    if (kFrameFields[static_cast<std::size_t>(i)].Param == param) return i;
  return -1;
}

double ReactedValue(double evaluated, double amount, double level, const TScene1ParamBorder& border) {
  // Taking min and max lets a border stored upside down still clamp: MinVal 10 and MaxVal 2 give
  // the range 2 to 10, and evaluated 5 with amount 4 at level 0.5 gives 7.
  const double lower = std::min(border.MinVal, border.MaxVal), upper = std::max(border.MinVal, border.MaxVal);
  return std::clamp(evaluated + amount * level, lower, upper);
}

double SourceLevelAt(ReactionSource source, const beats::MusicBands& bands, const beats::BarGrid& bars,
                     double ms) {
  if (source == ReactionSource::Beat) return beats::BeatPhaseAt(bars.Grid, ms);
  if (source == ReactionSource::Bar) return beats::BarPhaseAt(bars, ms);
  return FrameSourceLevel(source, beats::BandsAt(bands, ms));
}

MusicReactions PrepareReactions(const std::vector<Reaction>& reactions, const beats::MusicBands& bands,
                                const beats::BarGrid& bars) {
  // The grid is copied in so that ReactionLevelAt can compute unsmoothed phases later without the
  // caller's grid.
  MusicReactions music{bands.HopMs, bars, {}};
  for (const Reaction& r : reactions) {
    PreparedReaction prepared{r, {}, ReactionField(r.Param)};
    // A phase with zero attack and zero release keeps Levels empty and is read at the exact time
    // instead; every other reaction is sampled on the music's frames.
    if (!(IsPhase(r.Source) && r.AttackMs == 0.0f && r.ReleaseMs == 0.0f)) {
      std::vector<float> raw(bands.Frames.size());
      for (std::size_t k = 0; k < raw.size(); ++k) {
        // Frame k stands at k times the hop: with HopMs 10, frame 3 is at 30 ms.
        const double ms = static_cast<double>(k) * bands.HopMs;
        raw[k] = static_cast<float>(IsPhase(r.Source) ? SourceLevelAt(r.Source, bands, bars, ms)
                                                      : FrameSourceLevel(r.Source, bands.Frames[k]));
      }
      prepared.Levels = beats::Smoothed(raw, bands.HopMs, r.AttackMs, r.ReleaseMs);
    }
    music.Reactions.push_back(std::move(prepared));
  }
  return music;
}

double ReactionLevelAt(const MusicReactions& music, const PreparedReaction& reaction, double ms) {
  if (IsPhase(reaction.What.Source) && reaction.Levels.empty())
    return SourceLevelAt(reaction.What.Source, {}, music.Bars, ms);
  // A negative index reads as level 0.
  const long k = beats::FrameIndexAt(music.HopMs, reaction.Levels.size(), ms);
  return k < 0 ? 0.0 : reaction.Levels[static_cast<std::size_t>(k)];
}

void ApplyReaction(const Reaction& reaction, int fieldIndex, double level, const TScene1ParamBorders& borders,
                   TScene1Frame& frame) {
  // A parameter without a field leaves the frame untouched.
  if (fieldIndex < 0) return;
  const FrameField& field = kFrameFields[static_cast<std::size_t>(fieldIndex)];
  const TScene1ParamBorder& border = borders[static_cast<std::size_t>(reaction.Param)];
  StoreEvaluatedField(frame, field,
                      ReactedValue(EvaluatedFieldValue(frame, field), reaction.Amount, level, border));
}

void ApplyReactions(const MusicReactions& music, double ms, const TScene1ParamBorders& borders,
                    TScene1Frame& frame) {
  // The Field index stored when the reaction was prepared is reused, so no table search happens
  // per frame.
  for (const PreparedReaction& r : music.Reactions)
    if (r.Field >= 0) ApplyReaction(r.What, r.Field, ReactionLevelAt(music, r, ms), borders, frame);
}

}  // namespace rv3
