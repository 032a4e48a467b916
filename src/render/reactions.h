// The reactions of a preset drawn into its frame record: each parameter that
// follows the music becomes its evaluated value plus the amount times its
// source's smoothed level at the running time, clamped to its borders. Pure
// functions of the music's table, the beat grid and the time; reading the
// side file is scene's business, measuring the music the beats layer's.
#pragma once

#include <vector>

#include "core/scene_frame.h"
#include "core/scene_types.h"
#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"
#include "scene/reactions_file.h"

namespace rv3 {

// evaluated + amount × level, clamped to the border's lower and upper value.
double ReactedValue(double evaluated, double amount, double level, const TScene1ParamBorder& border);

// A band's, the loudness's or an onset's level in one frame of bands (an
// onset 1 or 0); 0 for the beat's and the bar's phase.
double FrameSourceLevel(ReactionSource source, const beats::BandsFrame& frame);

// A source's level at `ms`, 0 to 1, before a reaction's own smoothing: a
// band's level or the loudness, 1 or 0 for an onset in the frame nearest to
// `ms`, or the beat's or bar's phase; 0 outside the music and without a grid.
double SourceLevelAt(ReactionSource source, const beats::MusicBands& bands, const beats::BarGrid& bars,
                     double ms);

// One reaction against one piece of music: its source's levels on the
// music's frames, smoothed with its attack and release; empty for a phase
// followed without smoothing, which is then computed at the exact time.
struct PreparedReaction {
  Reaction What;
  std::vector<float> Levels;
  int Field = -1;  // the index in kFrameFields of the parameter's field, -1 for none
};

// A preset's reactions prepared once per music, grid and reactions (on the
// worker that analysed the music, or when the side file is read again).
struct MusicReactions {
  double HopMs = 0.0;
  beats::BarGrid Bars;
  std::vector<PreparedReaction> Reactions;
};

MusicReactions PrepareReactions(const std::vector<Reaction>& reactions, const beats::MusicBands& bands,
                                const beats::BarGrid& bars);

// A prepared reaction's smoothed level at `ms`.
double ReactionLevelAt(const MusicReactions& music, const PreparedReaction& reaction, double ms);

// The index in kFrameFields of parameter `param`'s field, -1 for none.
int ReactionField(int param);

// One reaction applied to its parameter's field (`field`, from ReactionField)
// in `frame` with its source at `level`: integer fields are rounded to the
// nearest value their type holds.
void ApplyReaction(const Reaction& reaction, int field, double level, const TScene1ParamBorders& borders,
                   TScene1Frame& frame);

// Every reaction applied, in order, to the field of its parameter in `frame`
// (which BuildFrame has filled): a later reaction of the same parameter adds
// to the value an earlier one left. Integer fields are rounded to the
// nearest value their type holds.
void ApplyReactions(const MusicReactions& music, double ms, const TScene1ParamBorders& borders,
                    TScene1Frame& frame);

}  // namespace rv3
