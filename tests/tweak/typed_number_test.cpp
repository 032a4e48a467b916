// Numbers typed into the tweak window's fields: a decimal comma or point is
// read as the author meant it, and text that is no number is refused with a
// message, never read as 0.
#include "tweak/typed_number.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace rv3 {
namespace {

struct Typed {
  const char* text;
  double value;
};

TEST(TypedNumber, ReadsACommaOrAPointAsTheAuthorMeantIt) {
  const Typed cases[] = {
      {"0.0002", 0.0002}, {"0,0002", 0.0002}, {"128.000", 128},  {"128,000", 128}, {"-3", -3},
      {" 5 ", 5},         {"\t-0.5\t", -0.5}, {"+2.25", 2.25},   {".5", 0.5},      {"7.", 7},
      {"1e3", 1000},      {"2.5E-2", 0.025},  {"-1,5e+2", -150}, {"0", 0},         {"3.4e38", 3.4e38},
  };
  for (const Typed& c : cases) {
    const TypedNumber n = ReadTypedNumber(c.text);
    EXPECT_TRUE(n.Read) << "'" << c.text << "': " << n.Message;
    // Fields hold singles: the value is the single nearest to the text.
    EXPECT_EQ(n.Value, static_cast<double>(static_cast<float>(c.value))) << c.text;
    EXPECT_EQ(n.Message, "") << c.text;
  }
  // A double field (the tempo) keeps a double's digits.
  EXPECT_EQ(ReadTypedNumber("128.0001", false).Value, 128.0001);
  EXPECT_TRUE(ReadTypedNumber("1e300", false).Read);
}

struct Refused {
  const char* text;
  const char* message;
  bool single = true;
};

TEST(TypedNumber, RefusesTextThatIsNoNumberWithAMessage) {
  const Refused cases[] = {
      {"", "type a number"},
      {"   ", "type a number"},
      {"abc", "'abc' is not a number"},
      {"-", "'-' is not a number"},
      {".", "'.' is not a number"},
      {"1,2,3", "'1,2,3' is not a number: one decimal comma or point"},
      {"1.2.3", "'1.2.3' is not a number: one decimal comma or point"},
      {"1.000,5", "'1.000,5' is not a number: one decimal comma or point"},
      {"nan", "'nan' is not a number"},
      {"inf", "'inf' is not a number"},
      {"-INF", "'-INF' is not a number"},
      {"0x10", "'0x10' is not a number"},
      {"$10", "'$10' is not a number"},
      {"1 2", "'1 2' is not a number"},
      {"1e", "'1e' is not a number"},
      {"5 ms", "'5 ms' is not a number"},
      {"1e999", "'1e999' is too large"},
      {"1e999", "'1e999' is too large", false},
      {"1e39", "'1e39' is too large"},  // past a single, within a double
  };
  for (const Refused& c : cases) {
    const TypedNumber n = ReadTypedNumber(c.text, c.single);
    EXPECT_FALSE(n.Read) << "'" << c.text << "' read as " << n.Value;
    EXPECT_EQ(n.Message, c.message) << "'" << c.text << "'";
  }
  EXPECT_TRUE(ReadTypedNumber("1e39", false).Read);
}

}  // namespace
}  // namespace rv3
