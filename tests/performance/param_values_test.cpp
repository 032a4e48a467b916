// What a live control may put into a parameter, and which parameters pass
// smoothly in a morph: one table each, over the type tags and the bundled
// show's labels.
#include "performance/param_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rv3 {
namespace {

// One row of the table: a border, the raw value a control sends, and the result expected from
// ClampedBase, std::nullopt where the value must be refused rather than clamped.
struct ClampCase {
  const char* name;
  TScene1ParamBorder border;
  double value;
  std::optional<float> expected;
};

class ClampedBaseTest : public ::testing::TestWithParam<ClampCase> {};

// The optional is compared whole, so a refusal that yields a value, or a value where std::nullopt
// is expected, fails as well.
TEST_P(ClampedBaseTest, KeepsTheValueInsideItsBordersAndType) {
  const ClampCase& c = GetParam();
  EXPECT_EQ(ClampedBase(c.border, c.value), c.expected);
}

// Only the label's first word tells the type apart; the fourth field is the same "c" everywhere.
// The rows expect byte and word to round to whole numbers (99.5 to 100, 17.4 to 17), sing to stay
// fractional, and bool to become 1 from 0.5 up.
const TScene1ParamBorder kByte{"byte clear colour red", 0, 255, "c"};
const TScene1ParamBorder kSing{"sing camera distance", -2.5f, 40, "c"};
const TScene1ParamBorder kBool{"bool fog enable", 0, 1, "c"};
const TScene1ParamBorder kWord{"word copy count", 0, 400, "c"};
// Low border above the high one: the row expects 12 to end at 10, the low border, not at 5.
const TScene1ParamBorder kUpsideDown{"byte upside down", 10, 5, "c"};
// Non-finite input is expected to be refused for every type, not clamped to a border.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The case names become the test names, so they hold only letters, digits and underscores, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClampedBaseTest,
    ::testing::Values(
        ClampCase{"byte_inside_rounded", kByte, 99.5, 100.0f}, ClampCase{"byte_above", kByte, 300, 255.0f},
        ClampCase{"byte_below", kByte, -3, 0.0f}, ClampCase{"word_rounded_down", kWord, 17.4, 17.0f},
        ClampCase{"word_above", kWord, 1e9, 400.0f}, ClampCase{"sing_kept", kSing, 1.25, 1.25f},
        ClampCase{"sing_below", kSing, -7, -2.5f}, ClampCase{"sing_above", kSing, 41, 40.0f},
        ClampCase{"bool_half_is_one", kBool, 0.5, 1.0f}, ClampCase{"bool_below_half", kBool, 0.49, 0.0f},
        ClampCase{"bool_big", kBool, 7, 1.0f}, ClampCase{"borders_upside_down", kUpsideDown, 12, 10.0f},
        ClampCase{"nan", kByte, kNaN, std::nullopt}, ClampCase{"infinity", kSing, kInf, std::nullopt},
        ClampCase{"minus_infinity", kBool, -kInf, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Amounts (colours, alphas, counts, intervals, distances) are expected to pass smoothly; choices
// (kinds, textures, modes, blends, paths, bools) are not. "Sing no tag" shows that a capitalised
// first word does not count as the sing tag.
TEST(ContinuousParam, AmountsPassSmoothlyChoicesSwitch) {
  struct Case {
    const char* label;
    bool continuous;
  };
  for (const Case& c :
       {Case{"byte clear colour red", true}, Case{"byte overlay1 alpha", true}, Case{"word copy count", true},
        Case{"word bbfx interval", true}, Case{"byte alpha reference", true},
        Case{"sing camera distance", true}, Case{"byte shape kind", false},
        Case{"byte object texture", false}, Case{"byte overlay1 motion mode", false},
        Case{"byte source blend", false}, Case{"byte camera path", false}, Case{"bool fog enable", false},
        Case{"Sing no tag", false}}) {
    SCOPED_TRACE(c.label);
    // The borders and group are fixed at 0..10 and "c", so only the label can decide the answer.
    EXPECT_EQ(ContinuousParam({c.label, 0, 10, "c"}), c.continuous);
  }
}

}  // namespace
}  // namespace rv3
