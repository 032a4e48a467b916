// The working preset a show runs with when it has no preset file.
#pragma once

#include <random>

#include "core/show_data.h"

namespace rv3 {

// Gives every parameter of Show.ScenePreset its border's label and a random
// base value inside its borders (never the upper border itself), without
// oscillation.
void FillRandomWorkingPreset(ShowData& Show, std::mt19937& Random);

}  // namespace rv3
