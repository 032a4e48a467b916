// Scene preset files: one preset of 94 parameter blocks per file, read at
// start-up into ScenePresets (LoadScenePresets) and
// read or written one at a time by the tweak window.
#pragma once

#include <string>
#include <string_view>

#include "core/engine_sink.h"
#include "core/scene_types.h"
#include "core/show_data.h"

namespace rv3 {

// Block lines of a preset file, as the writer puts them.
inline constexpr std::string_view kPresetHeader1 = "// plonix' tiny engine [scene preset v1.5]";
inline constexpr std::string_view kPresetHeader2 = "// baseval, oscform, osc1, osc2";
inline constexpr std::string_view kPresetSeparator = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";

// Start-up reading of one file's text: header, then blocks until the end of
// the text (at most 94; blocks after the 94th are not read). Parameters the
// file does not give take label and lower border from `borders`, formula 0.
// Throws ConversionError; entries read before the error stay in `preset`.
void ParseScenePresetBlocks(std::string_view text, const std::string& fileName,
                            const TScene1ParamBorders& borders, TScene1ParamIArray& preset);

// The tweak window's reading: header, then exactly 94 blocks whatever the end
// of the text (lines past the end are empty, so a short file ends in a
// conversion error). Entries are overwritten as they are read.
void ParseScenePresetExact(std::string_view text, const std::string& fileName, TScene1ParamIArray& preset);

// The text that WriteScenePresetFile writes: two header lines and 94 blocks,
// every line ended by CR LF.
std::string FormatScenePreset(const TScene1ParamIArray& preset);

// Reads `file` (which the caller has checked exists) into `preset` as
// ParseScenePresetExact does. Returns 0 or the I/O error code; throws
// ConversionError for a line that is not what its place asks for.
int ReadScenePresetFile(const std::string& file, TScene1ParamIArray& preset);

// Creates or replaces `file` with FormatScenePreset(preset). Returns 0 or
// the I/O error code.
int WriteScenePresetFile(const std::string& file, const TScene1ParamIArray& preset);

// Reads data/scene0.txt, scene1.txt ... (prefix + n + ".txt") until one is
// missing, into Show.ScenePresets; returns how many were read. A file that
// cannot be read, or holds a bad value, ends the run through the sink.
uint8_t LoadScenePresets(ShowData& Show, EngineSink& Sink, const std::string& prefix);

}  // namespace rv3
