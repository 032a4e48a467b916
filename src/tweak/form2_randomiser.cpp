// The randomiser of the tweak window: random whole steps of the base values of
// the chosen categories, optional random oscillators, and the low-fps watch
// that repeats a pass once a second while the show runs below 10 frames.
#include <algorithm>
#include <cmath>
#include <random>

#include "tweak/form2.h"

namespace rv3 {

namespace {

// The integer part (toward zero) of a span; a negative span (a base value
// outside its borders) gives no room to move.
int64_t SpanOf(double difference) {
  double t = std::trunc(difference);
  if (!(t > 0)) return 0;
  return static_cast<int64_t>(std::min(t, 1.0e12));
}

// k * percent / 100 rounded to the nearest integer, halves to even.
int64_t ScaledStep(int64_t k, int percent) {
  int64_t product = k * percent;
  int64_t quotient = product / 100;
  int64_t remainder = product % 100;
  if (remainder > 50 || (remainder == 50 && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace

bool TForm2::RandomChance() {
  std::uniform_int_distribution<int> percent(0, 99);
  return percent(Random) < Possibility.Position;
}

void TForm2::RandomizeParams() {
  for (int i = 0; i < kParamCount; ++i) {
    const auto& row = Show.ParamBorders[i];
    auto& p = Show.ScenePreset[i];
    bool chosen = false;
    for (size_t item = 0; item < RandCategories.Items.size(); ++item)
      if (RandCategories.Selected[item] && RandCategories.Items[item] == row.Category) chosen = true;
    bool chance = RandomChance();
    if (!chosen || !chance) continue;

    int direction = std::uniform_int_distribution<int>(0, 1)(Random);
    double difference = direction == 0 ? double(row.MaxVal) - p.BaseVal : double(p.BaseVal) - row.MinVal;
    int64_t span = SpanOf(difference);
    int64_t k = std::uniform_int_distribution<int64_t>(0, span)(Random);
    int64_t step = ScaledStep(k, variation.Position);
    p.BaseVal = static_cast<float>(direction == 0 ? double(p.BaseVal) + step : double(p.BaseVal) - step);

    if (RandOsc.Checked) {
      if (RandomChance()) {
        p.OscForm = static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 6)(Random));
        p.Osc1 = 0.001f;
        p.Osc2 = static_cast<float>(std::uniform_int_distribution<int>(1, 3)(Random));
      } else {
        p.OscForm = 0;
        p.Osc1 = 0;
        p.Osc2 = 0;
      }
    }
  }
}

void TForm2::Button1Click() {
  RandomizeParams();
  if (!SkipLowFps.Checked) return;
  TimeScale.Enabled = false;
  Button1.Enabled = false;
  LowFpsFrames = Clock.renderedFrames;
  LowFpsActive = true;
  Timer1.Enabled = true;
}

void TForm2::Timer1Timer() {
  // Unsigned: a show that restarted (fewer frames than at the last look)
  // counts as plenty and ends the watch.
  uint32_t frames = Clock.runningTime < 1000 ? 20u : Clock.renderedFrames - LowFpsFrames;
  if (frames >= 10) {
    Timer1.Enabled = false;
    TimeScale.Enabled = true;
    Button1.Enabled = true;
    return;
  }
  if (LowFpsActive) RandomizeParams();
  LowFpsFrames = Clock.renderedFrames;
}

void TForm2::PossibilityChange() {
  Button1.Caption = "r (p: " + std::to_string(Possibility.Position) + "% " +
                    "v: " + std::to_string(variation.Position) + "%)";
}

void TForm2::variationChange() { PossibilityChange(); }

void TForm2::AllOptionsOnClick() {
  for (size_t item = 0; item < RandCategories.Selected.size(); ++item) RandCategories.Selected[item] = true;
}

void TForm2::AllOptionsOffClick() {
  for (size_t item = 0; item < RandCategories.Selected.size(); ++item) RandCategories.Selected[item] = false;
}

void TForm2::AllOptionsInvClick() {
  for (size_t item = 0; item < RandCategories.Selected.size(); ++item)
    RandCategories.Selected[item] = !RandCategories.Selected[item];
}

}  // namespace rv3
