// The reactions side file of a preset (data/sceneN.react.txt): which
// parameters follow which source of the music, by how much and how smoothly,
// so that the preset file's format stays as it is. Plain text in the data
// files' style: CR LF lines, "//" comments, decimal commas, a block per
// reaction ending with "-----". Drawing the reactions is render's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/scene_types.h"

namespace rv3 {

// What a parameter follows: a band's level, the loudness, a band's onsets,
// or the phase of the beat or of the bar.
enum class ReactionSource {
  Bass,
  LowMid,
  HighMid,
  High,
  Loudness,
  BassOnset,
  LowMidOnset,
  HighMidOnset,
  HighOnset,
  Beat,
  Bar,
};
inline constexpr int kReactionSourceCount = 11;

// The source's name in the file ("bass", "low mid onset", "bar", ...).
std::string_view ReactionSourceName(ReactionSource source);

// The longest attack or release a reaction may have.
inline constexpr float kLongestReactionMs = 60000.0f;

// Parameter Param (0 to kParamCount - 1) drawn as its value plus Amount times
// the source's level, the level smoothed with its own attack and release.
struct Reaction {
  int Param = 0;
  ReactionSource Source = ReactionSource::Bass;
  float Amount = 0.0f;
  float AttackMs = 0.0f;
  float ReleaseMs = 0.0f;
  bool operator==(const Reaction&) const = default;
};

// data/sceneN.react.txt, beside preset N's file.
std::string ReactionsFileName(int preset, std::string_view folder = "data");

// The file's text; each parameter named by its label in `borders`.
std::string FormatReactionsFile(const std::vector<Reaction>& reactions, const TScene1ParamBorders& borders);
// Reads the text of `fileName`. A label that no parameter of `borders` has,
// an unknown source, a number that does not read or lies outside its range,
// or a block not ended by "-----" throws ConversionError naming the file, the
// line and its text.
std::vector<Reaction> ParseReactionsFile(std::string_view text, const std::string& fileName,
                                         const TScene1ParamBorders& borders);
// Reads `file` into `reactions`: none when the file does not exist. Returns 0
// or the error code of a failed read; throws as ParseReactionsFile.
int ReadReactionsFile(const std::string& file, const TScene1ParamBorders& borders,
                      std::vector<Reaction>& reactions);
// Writes the file whole: into a temporary file beside it, flushed to the
// disk, then renamed over it, so that a failed save leaves the old file as it
// was. Returns 0 or the error code of the failed step.
int WriteReactionsFile(const std::string& file, const std::vector<Reaction>& reactions,
                       const TScene1ParamBorders& borders);

}  // namespace rv3
