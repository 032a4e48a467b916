// A borders table for the fuzz targets of the live layer's readers: every
// parameter a byte, its label holding spaces as the real labels do, so that
// names read as "byte param 7" reach the same matching as real ones.
#pragma once

#include <string>

#include "core/scene_types.h"

inline const rv3::TScene1ParamBorders& SpacedBorders() {
  static const rv3::TScene1ParamBorders borders = [] {
    rv3::TScene1ParamBorders b;
    for (int i = 0; i < rv3::kParamCount; ++i)
      b[size_t(i)] = {"byte param " + std::to_string(i), 0, 255, "c"};
    return b;
  }();
  return borders;
}
