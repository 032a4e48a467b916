// The working preset the show runs with when no preset file exists: random
// base values inside each parameter's borders, no oscillation.
#include "scene/default_preset.h"

#include <cmath>

namespace rv3 {

namespace {

// Uniform in [0, 1) with 53 random bits.
double UniformUnit(std::mt19937& random) {
  const uint64_t high = random() >> 5;  // 27 bits
  const uint64_t low = random() >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) * 0x1p-53;
}

}  // namespace

void FillRandomWorkingPreset(ShowData& Show, std::mt19937& Random) {
  for (int i = 0; i < kParamCount; ++i) {
    const TScene1ParamBorder& border = Show.ParamBorders[i];
    const double r = UniformUnit(Random);
    float value =
        static_cast<float>(border.MinVal + r * (static_cast<double>(border.MaxVal) - border.MinVal));
    // Rounding to single precision may land on the upper border itself.
    if (value == border.MaxVal && border.MaxVal != border.MinVal)
      value = std::nextafter(value, border.MinVal);
    TScene1ParamInterface& param = Show.ScenePreset[i];
    param.Label = border.Label;
    param.BaseVal = value;
    param.OscForm = 0;
    param.Osc1 = 0;
    param.Osc2 = 0;
  }
}

}  // namespace rv3
