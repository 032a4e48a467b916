// What a live control may put into a parameter: a base value clamped to the
// parameter's borders and made whole or 0/1 as its type tag asks, and which
// parameters change smoothly (colours, alphas, counts, sizes of type sing)
// and which are choices (kinds, modes, blends, textures, switches). The
// inputs, the overrides and the morph share these rules.
#pragma once

#include <optional>

#include "core/scene_types.h"

namespace rv3 {

// A base value for the parameter of `border`: clamped inside its borders,
// rounded for byte and word, 0 or 1 for bool (1 from one half up). Nothing
// for NaN or an infinity.
std::optional<float> ClampedBase(const TScene1ParamBorder& border, double value);

// True when the parameter passes smoothly from one value to another (type
// sing, and the byte and word amounts: colours, alphas, counts, intervals,
// references); false for choices, which can only switch.
bool ContinuousParam(const TScene1ParamBorder& border);

}  // namespace rv3
