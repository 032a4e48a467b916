// Numbers in the data files that point at nothing: a sequence entry's preset
// past the loaded presets, a texture number past the loaded textures, and a
// texture file after a gap in the numbering. The show draws these as it
// always does (preset 0, texture 0, the textures up to the gap); the warnings
// name each one with its file, line and value, so that the author finds it.
#pragma once

#include <string>
#include <vector>

#include "core/show_data.h"

namespace rv3 {

// The warnings for the loaded show, in a fixed order (textures, presets,
// sequence entries). `folder` is the data folder ("data"), `seq` the number
// of the sequence file; the files are read again for their line numbers.
// `textureParams` are the parameters that select a texture by number.
std::vector<std::string> ShowWarnings(const ShowData& Show, const std::string& folder, int seq,
                                      const std::vector<int>& textureParams);

// The lines of `now` that are not in `before`, in order: what a reload adds.
std::vector<std::string> NewWarnings(const std::vector<std::string>& before,
                                     const std::vector<std::string>& now);

}  // namespace rv3
