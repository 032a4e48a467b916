// Message box text wrapped to the screen: lines break at blanks, long words
// are cut, carriage returns count as line breaks, and the width follows the
// display within readable bounds.
#include "app/host/message_wrap.h"

#include <gmock/gmock.h>

#include <sstream>
#include <vector>

namespace rv3 {
namespace {

// getline drops the final newline, so text ending in '\n' gives no extra empty line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct WrapCase {
  const char* name;
  std::string text;
  int columns;
  // wrapped is the exact expected text, with '\n' between lines.
  std::string wrapped;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAsARowOfWordsWould) {
  EXPECT_EQ(WrapMessage(GetParam().text, GetParam().columns), GetParam().wrapped);
}

// At 9 columns "one two" uses 7, and adding " three" would need 13. "three four" needs 10, so it
// breaks again. A word longer than the width is cut into pieces of exactly that width. "\r\r"
// leaves one empty line, while "\r\n" counts once.
INSTANTIATE_TEST_SUITE_P(Cases, Wrap,
                         ::testing::Values(WrapCase{"ShortStaysWhole", "Loading Error: no textures found!",
                                                    40, "Loading Error: no textures found!"},
                                           WrapCase{"BreaksAtTheLastBlankThatFits", "one two three four", 9,
                                                    "one two\nthree\nfour"},
                                           WrapCase{"ExactFitIsNotBroken", "abc def", 7, "abc def"},
                                           WrapCase{"ALongWordIsCut", "x abcdefghij", 4, "x\nabcd\nefgh\nij"},
                                           WrapCase{"BlanksAtABreakGo", "ab    cd", 3, "ab\ncd"},
                                           WrapCase{"CarriageReturnsBreakLines", "caps missing\r\rThis means",
                                                    40, "caps missing\n\nThis means"},
                                           WrapCase{"CrLfIsOneBreak", "a\r\nb\nc", 40, "a\nb\nc"}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// The longest message must stay within the width on every line and lose no word.
TEST(WrapMessage, TheLongestMessageFitsAndKeepsEveryWord) {
  const std::string caps =
      "d3d8 caps check: [no destblend_13][no fogtable] supported!\r\rThis basically means that not all "
      "needed "
      "features are supported by the chosen graphics card. 1.) Make sure you haven't messed up your driver "
      "settings. 2.) UPDATING (or downgrading) your drivers might help. :-)";
  const int columns = MessageColumns(640);
  const std::string wrapped = WrapMessage(caps, columns);
  std::string rejoined;
  for (const std::string& line : LinesOf(wrapped)) {
    EXPECT_LE(int(line.size()), columns) << line;
    rejoined += line + ' ';
  }
  std::string words;
  // Carriage returns become blanks, and both sides are reduced to single-blank-separated words.
  // Only where lines break and blanks fall may differ.
  for (char c : caps) words += (c == '\r') ? ' ' : c;
  auto squeeze = [](std::string s) {
    std::istringstream in(s);
    std::string out, w;
    while (in >> w) out += w + ' ';
    return out;
  };
  EXPECT_EQ(squeeze(rejoined), squeeze(words));
}

TEST(MessageColumns, FollowTheDisplayWithinReadableBounds) {
  // (320 - 120) / 7 = 28.6 is raised to the lower bound of 30.
  EXPECT_EQ(MessageColumns(320), 30);  // a tiny display still gets readable lines
  // 7-pixel characters beside a 120-pixel frame: (640 - 120) / 7 = 74.3,
  // (800 - 120) / 7 = 97.1.
  EXPECT_EQ(MessageColumns(640), 74);
  EXPECT_EQ(MessageColumns(800), 97);
  // (1024 - 120) / 7 = 129.1 is held at the upper bound of 100.
  EXPECT_EQ(MessageColumns(1024), 100);  // 129 would be too long to read
  EXPECT_EQ(MessageColumns(3840), 100);
  // A zero width gives a negative count, which the lower bound lifts to 30.
  EXPECT_EQ(MessageColumns(0), 30);
}

}  // namespace
}  // namespace rv3
