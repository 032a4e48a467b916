// The OSC address space read into requests, one table: each address with
// right and wrong arguments, parameter names with and without type tags.
#include "live/osc_requests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rv3 {
namespace {

// Builds the borders every row is read against: each parameter is labelled "sing value i" with
// range 0 to 100, and entries 0, 7 and 9 are overridden so that the rows can name them. The rows
// expect "byte clear colour red" to be addressed as clear_colour_red, with its leading tag word
// left out, while byte_clear_colour_red is refused.
TScene1ParamBorders RequestBorders() {
  TScene1ParamBorders b;
  for (int i = 0; i < kParamCount; ++i) b[i] = {"sing value " + std::to_string(i), 0, 100, "c"};
  b[0] = {"byte clear colour red", 0, 255, "c"};
  b[7] = {"bool fog enable", 0, 1, "c"};
  // The rows expect this label to be reached whole, as Sing_no_tag, since no lowercase tag word
  // leads it.
  b[9] = {"Sing no tag", 0, 1, "c"};
  return b;
}

// One row of the table: the message's path, type tags and numbers, then what the reader should
// give back. Rows stop early and leave the trailing fields at their defaults, so the fields must
// keep this order for the aggregate initialisers.
struct Case {
  const char* name;
  const char* path;
  const char* types;
  std::vector<double> numbers;
  OscRequest::Kind kind;
  ControlVerb verb = ControlVerb::SetBase;  // for actions
  // -1 is the parameter of actions that take none, such as time, pause and tap.
  int parameter = -1;
  double value = 0, value2 = 0;
  OscRefusal refusal = OscRefusal::None;
};

using K = OscRequest::Kind;
using V = ControlVerb;
using R = OscRefusal;
// Used by the "nan" row, which a float argument carries and the reader must refuse as NotFinite.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

class OscRequestTest : public ::testing::TestWithParam<Case> {};

// Each row builds its own message and a fresh set of borders, so no row depends on another.
TEST_P(OscRequestTest, ReadsTheAddressAndItsArguments) {
  const Case& c = GetParam();
  OscMessage m;
  m.Path = c.path;
  m.Types = c.types;
  m.Numbers = c.numbers;
  const OscRequest r = ReadOscRequest(m, RequestBorders());
  // An assertion, so that a wrong kind ends the row before fields that mean nothing for that kind
  // are compared; Why is printed to explain it.
  ASSERT_EQ(r.What, c.kind) << r.Why;
  // Verb, parameter and both values are checked only for actions. For example, morph_on_the_bar,
  // "ifi" {2, 8, 1}, must read as Morph with parameter 2, value 8 and value2 1.
  if (c.kind == K::Action) {
    EXPECT_EQ(r.Action.Verb, c.verb);
    EXPECT_EQ(r.Action.Parameter, c.parameter);
    EXPECT_EQ(r.Action.Value, c.value);
    EXPECT_EQ(r.Action.Value2, c.value2);
  }
  if (c.kind == K::GetParam) {
    EXPECT_EQ(r.Parameter, c.parameter);
  }
  // A refusal must name its kind and also carry a reason that is not empty.
  if (c.kind == K::Refused) {
    EXPECT_EQ(r.Refusal, c.refusal);
    EXPECT_FALSE(r.Why.empty());
  }
}

// The rows expect index 93 to be read and 94 refused, and an index of 1.5 to count as no such
// parameter, while a preset of 1.5 is the wrong type. The last lambda names each test after its
// row, so names must stay unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OscRequestTest,
    ::testing::Values(
        Case{"param_by_name", "/rv3/param/clear_colour_red", "f", {200}, K::Action, V::SetBase, 0, 200},
        Case{"param_int_value", "/rv3/param/fog_enable", "i", {1}, K::Action, V::SetBase, 7, 1},
        Case{"param_untagged_label", "/rv3/param/Sing_no_tag", "d", {0.5}, K::Action, V::SetBase, 9, 0.5},
        Case{"param_by_index", "/rv3/param", "if", {93, 4}, K::Action, V::SetBase, 93, 4},
        Case{"oscillators", "/rv3/osc/value_12", "ff", {2, 3}, K::Action, V::SetOscillators, 12, 2, 3},
        Case{"preset", "/rv3/preset", "i", {3}, K::Action, V::LoadPreset, 3},
        Case{"morph", "/rv3/morph", "if", {2, 8}, K::Action, V::Morph, 2, 8},
        Case{"morph_on_the_bar", "/rv3/morph", "ifi", {2, 8, 1}, K::Action, V::Morph, 2, 8, 1},
        Case{"time", "/rv3/time", "f", {1234}, K::Action, V::Jump, -1, 1234},
        Case{"pause", "/rv3/pause", "i", {1}, K::Action, V::Pause, -1, 1},
        Case{"loop", "/rv3/loop", "ff", {100, 900}, K::Action, V::Loop, -1, 100, 900},
        Case{"tempo", "/rv3/tempo", "f", {128}, K::Action, V::Tempo, -1, 128},
        Case{"tap", "/rv3/tap", "", {}, K::Action, V::Tap},
        Case{"record_start", "/rv3/record", "i", {1}, K::Action, V::Record, -1, 1},
        Case{"record_stop", "/rv3/record", "i", {0}, K::Action, V::Record, -1, 0},
        Case{"get_param", "/rv3/get/clear_colour_red", "", {}, K::GetParam, V::SetBase, 0},
        Case{"get_time", "/rv3/get/time", "", {}, K::GetTime},
        Case{"unknown", "/rv3/nothing", "f", {1}, K::Refused, V::SetBase, -1, 0, 0, R::UnknownAddress},
        Case{"outside_rv3", "/other/param", "f", {1}, K::Refused, V::SetBase, -1, 0, 0, R::UnknownAddress},
        Case{"no_such_name",
             "/rv3/param/clear",
             "f",
             {1},
             K::Refused,
             V::SetBase,
             -1,
             0,
             0,
             R::NoSuchParameter},
        Case{"tagged_name",
             "/rv3/param/byte_clear_colour_red",
             "f",
             {1},
             K::Refused,
             V::SetBase,
             -1,
             0,
             0,
             R::NoSuchParameter},
        Case{"index_94", "/rv3/param", "if", {94, 1}, K::Refused, V::SetBase, -1, 0, 0, R::NoSuchParameter},
        Case{"index_fraction",
             "/rv3/param",
             "ff",
             {1.5, 1},
             K::Refused,
             V::SetBase,
             -1,
             0,
             0,
             R::NoSuchParameter},
        Case{"get_no_name", "/rv3/get/xyz", "", {}, K::Refused, V::SetBase, -1, 0, 0, R::NoSuchParameter},
        Case{"string_value",
             "/rv3/param/clear_colour_red",
             "s",
             {0},
             K::Refused,
             V::SetBase,
             -1,
             0,
             0,
             R::WrongType},
        Case{"too_many", "/rv3/time", "ff", {1, 2}, K::Refused, V::SetBase, -1, 0, 0, R::WrongType},
        Case{"too_few", "/rv3/loop", "f", {1}, K::Refused, V::SetBase, -1, 0, 0, R::WrongType},
        Case{"tap_with_value", "/rv3/tap", "i", {1}, K::Refused, V::SetBase, -1, 0, 0, R::WrongType},
        Case{"preset_fraction", "/rv3/preset", "f", {1.5}, K::Refused, V::SetBase, -1, 0, 0, R::WrongType},
        Case{"get_with_argument", "/rv3/get/time", "i", {1}, K::Refused, V::SetBase, -1, 0, 0, R::WrongType},
        Case{"nan",
             "/rv3/param/clear_colour_red",
             "f",
             {kNotANumber},
             K::Refused,
             V::SetBase,
             -1,
             0,
             0,
             R::NotFinite},
        Case{"infinite_loop",
             "/rv3/loop",
             "fd",
             {0, HUGE_VAL},
             K::Refused,
             V::SetBase,
             -1,
             0,
             0,
             R::NotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rv3
