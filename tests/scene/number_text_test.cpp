// FixedText and the number-reading rule: known texts of chosen values, every
// precision in both notations against an independent rounding, ties, and the
// texts the readers accept and refuse.
#include "scene/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <utility>

#include "core/errors.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace {

struct FixedCase {
  double value;
  int precision, decimals;
  const char* text;
};

// FixedText(value, precision, decimals) keeps at most precision significant digits and writes
// decimals places after a comma. When the rounded integer part needs more digits than precision,
// it writes one digit, a comma, precision - 1 digits and an exponent instead. 12345 at precision 4
// becomes 1,235E+4. 999.96 rounds to 1000, which has four digits, so it stays fixed as 1000,0.
TEST(FixedText, WritesTheDocumentedExamplesAndTies) {
  const FixedCase cases[] = {
      {0.5, 4, 4, "0,5000"},
      {12.34567, 4, 4, "12,3500"},
      {255, 3, 0, "255"},
      {0.6, 1, 0, "1"},
      {2, 4, 4, "2,0000"},
      {12345, 4, 4, "1,235E+4"},
      {127.6, 3, 0, "128"},
      {0.123456, 4, 4, "0,1235"},
      {0.4, 1, 0, "0"},
      // Halves go away from zero on the exact binary value.
      {0.5, 1, 0, "1"},
      {1.5, 3, 0, "2"},
      {2.5, 3, 0, "3"},
      {-2.5, 3, 0, "-3"},
      {0.125, 4, 2, "0,13"},
      {0.375, 2, 4, "0,3800"},  // two significant digits, four decimals written
      // 0.15 is stored just below the half: no tie.
      {0.15, 4, 1, "0,1"},
      {999.96, 4, 1, "1000,0"},
      {9999.6, 4, 0, "1,000E+4"},
      {-0.00001, 4, 4, "0,0000"},
      {0, 4, 4, "0,0000"},
      {-0.0, 3, 0, "0"},
      {-1234.5678, 6, 2, "-1234,57"},
      {1e20, 18, 0, "1,00000000000000000E+20"},
      {3.4e38, 4, 4, "3,400E+38"},
      {1e-30, 4, 4, "0,0000"},
      {0.00006, 4, 4, "0,0001"},
      {7, 40, 0, "7"},     // precision above 18 counts as 18
      {7.25, 4, -3, "7"},  // negative decimals count as 0
  };
  // A result that rounds to all zeros is written without a minus sign, as the -0.00001 and -0.0
  // cases show.
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.precision, c.decimals), c.text)
        << c.value << " " << c.precision << "/" << c.decimals;
  }
  EXPECT_EQ(FixedText(NAN, 4, 4), "NAN");
  EXPECT_EQ(FixedText(-INFINITY, 4, 4), "-INF");
}

// Reference: correctly rounded digits from to_chars (ties to even, which
// differs from FixedText only at an exact tie; such values are skipped).
std::string ReferenceDigits(double v, int sig, int& exp10, bool& tie, int* exactExp10 = nullptr) {
  char exact[900];
  // 767 digits after the point give the exact decimal expansion of any double, which fits in the
  // 900-byte buffer, so the tie test sees every digit.
  auto r = std::to_chars(exact, exact + sizeof exact, std::fabs(v), std::chars_format::scientific, 767);
  std::string s(exact, r.ptr);
  if (exactExp10) *exactExp10 = std::stoi(s.substr(s.find('e') + 1));
  std::string mant = s.substr(0, s.find('e'));
  // Removing the point after the first digit leaves the bare significant digits.
  mant.erase(1, 1);
  // A tie is a 5 at the first dropped digit with only zeros after it. That is the one case where
  // to_chars' ties-to-even and FixedText's away-from-zero rounding differ.
  tie = sig < static_cast<int>(mant.size()) && mant[sig] == '5' &&
        mant.find_first_not_of('0', sig + 1) == std::string::npos;
  char buf[64];
  // sig - 1 digits after the point give sig significant digits, rounded by to_chars. The exponent
  // is read from this rounded text because rounding can carry into a new digit: 9.99 to two digits
  // gives 1.0e+01.
  r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, sig - 1);
  std::string out(buf, r.ptr);
  exp10 = std::stoi(out.substr(out.find('e') + 1));
  std::string digits = out.substr(0, out.find('e'));
  // With sig of 1 there is no point to remove.
  if (digits.size() > 1) digits.erase(1, 1);
  return digits;
}

TEST(FixedText, RoundsCorrectlyAtEveryPrecisionInBothNotations) {
  std::mt19937 gen(1234);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> expo(-8, 22);
  int checked = 0, exponentForm = 0;
  for (int precision = 2; precision <= 18; ++precision) {
    for (int n = 0; n < 400; ++n) {
      const double v = (n % 2 ? -1 : 1) * mant(gen) * std::pow(10.0, expo(gen));
      // Every seventh value takes 0 decimals and the rest take n % 19, so decimals range from 0 to
      // 18.
      const int decimals = n % 7 == 0 ? 0 : n % 19;
      int e0 = 0, unused = 0;
      bool tie = false;
      ReferenceDigits(v, 1, unused, tie, &e0);
      // FixedText keeps the smaller of precision and the number of digits down to the last decimal
      // place. For 0.0123 (e0 = -2) with 4 decimals that is -2 + 1 + 4 = 3 digits, written 0,0123.
      const int keep = std::min(precision, e0 + 1 + decimals);
      // Fewer than one kept digit means rounding at a place above the first digit, which the
      // reference digits cannot express, so such values are skipped.
      if (keep < 1) continue;
      int e = 0;
      std::string digits = ReferenceDigits(v, keep, e, tie);
      if (tie) continue;
      const std::string text = FixedText(v, precision, decimals);
      std::string expected = v < 0 ? "-" : "";
      // Exponent form applies when the rounded value has more integer digits than precision. 12345
      // at precision 4 keeps 1235 with e = 4, and 5 > 4 gives 1,235E+4. The mantissa is padded
      // with zeros to precision digits.
      if (e + 1 > precision) {
        expected +=
            digits.substr(0, 1) + "," + digits.substr(1) + std::string(precision - digits.size(), '0');
        expected += (e < 0 ? "E-" : "E+") + std::to_string(std::abs(e));
        ++exponentForm;
      } else {
        // Fixed form: for e = -2 and digits 123, the added zeros make 00123, whose first digit is
        // the units digit. That gives 0 for the integer part and 0123 for the decimals.
        std::string all = e >= 0 ? digits : std::string(-e, '0') + digits;  // first digit is 10^max(e,0)
        const int intDigits = e >= 0 ? e + 1 : 1;
        // Pads with zeros when the kept digits end before the last decimal place.
        all.resize(std::max<std::size_t>(all.size(), intDigits + decimals), '0');
        expected += all.substr(0, intDigits);
        if (decimals > 0) expected += "," + all.substr(intDigits, decimals);
        // An all-zero result drops its minus sign, matching -0.00001 written as 0,0000.
        if (expected.find_first_not_of("-0,") == std::string::npos) {
          expected.erase(0, 1);
        }
      }
      EXPECT_EQ(text, expected) << v << " " << precision << "/" << decimals;
      // Reading the text back gives the rounded value.
      double back = 0;
      // TryReadDouble of the comma text must equal from_chars of the same text written with a
      // point and a lower-case e.
      ASSERT_TRUE(TryReadDouble(text, back)) << text;
      std::string pointText = text;
      for (char& c : pointText) c = c == ',' ? '.' : c == 'E' ? 'e' : c;
      double ref = 0;
      std::from_chars(pointText.data(), pointText.data() + pointText.size(), ref);
      EXPECT_EQ(back, ref) << text;
      ++checked;
    }
  }
  // Guards against the skips leaving too few values checked, or exponent form going untested.
  EXPECT_GT(checked, 5000);
  EXPECT_GT(exponentForm, 500);
}

TEST(FixedText, ReadingTheTextOfASingleGivesTheRoundedSingleBack) {
  float back = 0;
  // 12345 is written 1,235E+4, so the single read back is 12350, not 12345.
  ASSERT_TRUE(TryReadFloat(FixedText(12345, 4, 4), back));
  EXPECT_EQ(back, 12350.0f);
  ASSERT_TRUE(TryReadFloat(FixedText(0.123456f, 4, 4), back));
  EXPECT_EQ(back, 0.1235f);
  ASSERT_TRUE(TryReadFloat(FixedText(-7.77777f, 18, 18), back));
  EXPECT_EQ(back, -7.77777f);  // 18 digits hold a single exactly enough
}

TEST(ReadFloat, AcceptsTheCommaFormAndRefusesEverythingElse) {
  struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"1,5", true, 1.5f},    {"  -2,5e3 ", true, -2500},
      {",5", true, 0.5f},     {"5,", true, 5},
      {"+3", true, 3},        {"1,235E+4", true, 12350},
      {"1E-2", true, 0.01f},  {"\t7\t", true, 7},
      {"1e-50", true, 0},     {"-0", true, 0},
      {"0,1000", true, 0.1f}, {"1.5", false, 0},
      {"", false, 0},         {"  ", false, 0},
      {",", false, 0},        {"-", false, 0},
      {"1,5E", false, 0},     {"E5", false, 0},
      {"1,5,2", false, 0},    {"1 5", false, 0},
      {"abc", false, 0},      {"1E40", false, 0},
      {"0x10", false, 0},     {"NAN", false, 0},
      {"INF", false, 0},      {"--1", false, 0},
      {"1e+-5", false, 0},
  };
  // v starts at 123 so that a successful read is seen to write the value. Accepted forms include
  // blanks around the number, a sign, a bare leading or trailing comma, and an exponent in either
  // case, and 1e-50 underflows to 0 rather than failing. The point, hex, NAN, INF and 1E40 are
  // refused.
  for (const auto& c : cases) {
    float v = 123;
    EXPECT_EQ(TryReadFloat(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double d = 0;
  EXPECT_TRUE(TryReadDouble("1E300", d));
  // 1E309 is past the largest double and is refused, as 1E39 is for a single.
  EXPECT_FALSE(TryReadDouble("1E400", d));
  EXPECT_FALSE(TryReadDouble("1E309", d));
  float big = 0;
  EXPECT_FALSE(TryReadFloat("1E39", big));
}

TEST(ReadFloat, TheLargestValuesRoundedUpByFixedTextReadAsTheLargestValue) {
  float f = 0;
  ASSERT_EQ(FixedText(std::numeric_limits<float>::max(), 4, 4), "3,403E+38");
  // 3,403E+38 is above the largest single yet reads as it, and so does -9,99E+38 at the negative
  // end, while 1E39 is refused.
  ASSERT_TRUE(TryReadFloat("3,403E+38", f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  ASSERT_TRUE(TryReadFloat("-9,99E+38", f));
  EXPECT_EQ(f, -std::numeric_limits<float>::max());
  double d = 0;
  // At two digits, the largest-magnitude negative double is written -1,8E+308, which is past the
  // limit, and it must read back as the negative largest double.
  ASSERT_TRUE(TryReadDouble(FixedText(-1.7641180529122117e+308, 2, 2), d));
  EXPECT_EQ(d, -std::numeric_limits<double>::max());
}

// The C and C++ locales of the process set to `name` for the object's
// lifetime; `active` is false where the system lacks it.
class ProcessLocale {
 public:
  // setlocale returns a pointer that the next call may overwrite, so the current name is copied
  // into saved_ before any change.
  explicit ProcessLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    // An unknown locale name leaves both locales unchanged and active false.
    if (!std::setlocale(LC_ALL, name)) return;
    std::locale::global(std::locale(name));
    active = true;
  }
  // Restores the saved C locale, and sets the C++ global locale to classic.
  ~ProcessLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    std::locale::global(std::locale::classic());
  }
  bool active = false;

 private:
  std::string saved_;
};

// The data files' own rule: the comma is the separator, the point is refused,
// and text is written so.
void ExpectTheCommaRule() {
  float v = 0;
  EXPECT_TRUE(TryReadFloat("2,25", v));
  EXPECT_EQ(v, 2.25f);
  EXPECT_FALSE(TryReadFloat("2.25", v));
  double d = 0;
  EXPECT_TRUE(TryReadDouble("-1234,5", d));
  EXPECT_EQ(d, -1234.5);
  EXPECT_EQ(FixedText(-1234.5678, 6, 2), "-1234,57");
  EXPECT_EQ(FixedText(12345, 4, 4), "1,235E+4");
}

// Under the C locale's decimal point and under a decimal comma alike: a
// reader that leans on either would fail under the other.
TEST(ReadFloat, DoesNotDependOnTheProcessLocale) {
  {
    SCOPED_TRACE("C locale");
    ProcessLocale c("C");
    ASSERT_TRUE(c.active);
    ExpectTheCommaRule();
  }
  constexpr const char* kComma = "de_DE.UTF-8";
  ProcessLocale comma(kComma);
  // The locale may exist without a decimal comma, and only a comma makes this run test the reader
  // under the opposite rule.
  if (!comma.active || std::string(std::localeconv()->decimal_point) != ",")
    GTEST_SKIP() << "the locale " << kComma
                 << " with its decimal comma is missing; scripts/setup.sh generates it";
  SCOPED_TRACE(kComma);
  ExpectTheCommaRule();
}

TEST(ReadInt, AcceptsDecimalAndHexWithinSigned32Bits) {
  struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"12", true, 12},
      {"  12", true, 12},
      {"-7", true, -7},
      {"+5", true, 5},
      {"$ff", true, 255},
      {"0x10", true, 16},
      {"0X1F", true, 31},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"12 ", false, 0},
      {"2147483648", false, 0},
      {"$80000000", false, 0},
      {"1,0", false, 0},
      {"", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$-5", false, 0},
      {"--5", false, 0},
      {"1e3", false, 0},
      {"abc", false, 0},
      {"99999999999999999999", false, 0},
  };
  // A leading blank is accepted but a trailing one is not, unlike the float reader. Hex comes as $
  // or 0x with any sign placed before it, and $80000000 is refused rather than wrapping to a
  // negative value.
  for (const auto& c : cases) {
    int32_t v = 123;
    EXPECT_EQ(TryReadInt(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(WithDecimalComma, GivesTheCommaFormOfANumberWrittenWithAPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"0.5", "0,5"}, {" -12.25 ", "-12,25"}, {"1.5E+3", "1,5E+3"}, {".5", ",5"},
      {"0,5", ""},    {"1.2.3", ""},          {"abc", ""},          {"5", ""},
  };
  // A text is converted only when it reads as a number once its point becomes a comma, and blanks
  // are trimmed. Any other text, including text already using the comma, gives an empty result.
  for (const auto& [text, comma] : cases) EXPECT_EQ(WithDecimalComma(text), comma) << text;
}

TEST(LineReader, AFloatWrittenWithAPointSaysThatNumbersUseTheComma) {
  // Lines end in CR LF, and the name and 1-based line number appear in each error.
  LineReader in("0.5\r\nx.y\r\n", "data/scene4.txt");
  try {
    in.ReadFloat();
    ADD_FAILURE();
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(),
                 "data/scene4.txt, line 1: '0.5' is not a number: numbers use a decimal comma, 0,5");
  }
  // The failed read still moves on to the next line. x.y has no comma form, so no hint follows its
  // message.
  try {
    in.ReadFloat();
    ADD_FAILURE();
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "data/scene4.txt, line 2: 'x.y' is not a number");
  }
}

TEST(TrimRight, RemovesTrailingBlanksAndControlCharacters) {
  // Only the right end is trimmed, and control characters such as CR and 0x01 count as blanks.
  EXPECT_EQ(TrimRight("abc \t\r\x01"), "abc");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimRight("   "), "");
}

}  // namespace
}  // namespace rv3
