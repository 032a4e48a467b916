// The page address's choices: the command line's values and messages, the
// start time, the held frame and the show's folder.
#include "app/web/web_options.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace rv3 {
namespace {

// An empty query, a bare "?" and one of only separators all give the defaults: start on, sequence
// 0, music off, bits 0, no loop or stats, time 0, a moving picture, the folder "show" and live
// play on.
TEST(WebOptionsTest, NoQueryStartsWithTheLaunchersChoices) {
  for (const char* query : {"", "?", "?&&"}) {
    WebOptions o = ParseWebOptions(query);
    EXPECT_EQ(o.Error, "") << query;
    EXPECT_TRUE(o.Start.Start);
    EXPECT_FALSE(o.Start.Seq);
    EXPECT_FALSE(o.Start.Music);
    EXPECT_FALSE(o.Start.Bits);
    EXPECT_FALSE(o.Start.Loop);
    EXPECT_FALSE(o.Start.Stats);
    EXPECT_EQ(o.StartTime, 0u);
    EXPECT_FALSE(o.Still);
    EXPECT_EQ(o.ShowFolder, "show");
    EXPECT_TRUE(o.Start.Live.Play);
  }
}

// live=0 turns Live.Play off, t is taken in milliseconds, and show may name a folder below
// another.
TEST(WebOptionsTest, EveryChoiceAsTheCommandLineHasIt) {
  WebOptions o =
      ParseWebOptions("?seq=1&loop=1&music=0&bits=16&stats=1&t=61500&still=1&show=shows/second&live=0");
  ASSERT_EQ(o.Error, "");
  EXPECT_FALSE(o.Start.Live.Play);
  EXPECT_EQ(o.Start.Seq, 1);
  EXPECT_TRUE(o.Start.Loop);
  EXPECT_EQ(o.Start.Music, false);
  EXPECT_EQ(o.Start.Bits, 16);
  EXPECT_TRUE(o.Start.Stats);
  EXPECT_EQ(o.StartTime, 61500u);
  EXPECT_TRUE(o.Still);
  EXPECT_EQ(o.ShowFolder, "shows/second");
}

// The leading "?" may be left out, 1 and 0 set or clear a switch, and a name the parser does not
// know, such as utm_source, is passed over without an error.
TEST(WebOptionsTest, SwitchesAtZeroAndUnknownNamesLeaveTheDefaults) {
  WebOptions o = ParseWebOptions("loop=0&stats=0&music=1&utm_source=x&still=0&live=1");
  ASSERT_EQ(o.Error, "");
  EXPECT_TRUE(o.Start.Live.Play);
  EXPECT_FALSE(o.Start.Loop);
  EXPECT_FALSE(o.Start.Stats);
  EXPECT_EQ(o.Start.Music, true);
  EXPECT_FALSE(o.Still);
}

// Values are decoded before they are checked: "%2F" becomes a slash inside the folder, "+" a
// space, and "%32" the digit that gives sequence 2.
TEST(WebOptionsTest, EscapesAreDecoded) {
  WebOptions o = ParseWebOptions("?show=my%20show%2Fpart+two&seq=%32&stats=%31&loop=%31");
  ASSERT_EQ(o.Error, "");
  EXPECT_EQ(o.ShowFolder, "my show/part two");
  EXPECT_EQ(o.Start.Seq, 2);
  EXPECT_TRUE(o.Start.Stats);
  EXPECT_TRUE(o.Start.Loop);
}

// One trailing slash, typed or escaped as %2F, is dropped from the folder; two are refused, as
// ShowTwoSlashes shows.
TEST(WebOptionsTest, AShowFolderMayEndWithASlash) {
  for (const auto& [query, folder] :
       std::vector<std::pair<std::string, std::string>>{{"?show=second/", "second"},
                                                        {"?show=second%2F", "second"},
                                                        {"?show=shows/second/", "shows/second"}}) {
    const WebOptions o = ParseWebOptions(query);
    EXPECT_EQ(o.Error, "") << query;
    EXPECT_EQ(o.ShowFolder, folder) << query;
  }
}

// still=1 turns the music off whichever side of music=1 it stands on, and MusicMayPlay agrees;
// without still, music=1 stays on.
TEST(WebOptionsTest, AHeldFrameIsSilentWhateverTheAddressSays) {
  for (const char* query : {"?still=1", "?still=1&music=1", "?music=1&still=1"}) {
    const WebOptions o = ParseWebOptions(query);
    ASSERT_EQ(o.Error, "") << query;
    EXPECT_FALSE(MusicMayPlay(o)) << query;
    EXPECT_EQ(o.Start.Music, false) << query;
  }
  const WebOptions moving = ParseWebOptions("?music=1");
  EXPECT_TRUE(MusicMayPlay(moving));
  EXPECT_EQ(moving.Start.Music, true);
}

struct BadAddress {
  const char* case_name;
  const char* query;
  const char* message;
};

void PrintTo(const BadAddress& c, std::ostream* os) { *os << c.case_name << ": " << c.query; }

class WebOptionsRefusalTest : public ::testing::TestWithParam<BadAddress> {};

TEST_P(WebOptionsRefusalTest, GivesTheMessage) {
  EXPECT_EQ(ParseWebOptions(GetParam().query).Error, GetParam().message);
}

// The sequence and bits messages name the command-line options; the others quote the name=value
// pair as given. For t, 4294967296, one past the largest 32-bit unsigned value, is refused, as is
// an empty t; the folder may not be absolute, climb with "..", carry a scheme or end in two
// slashes.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebOptionsRefusalTest,
    ::testing::Values(
        BadAddress{"SeqNotANumber", "?seq=x", "--seq needs a sequence number 0 to 254"},
        BadAddress{"SeqTooLarge", "?seq=255", "--seq needs a sequence number 0 to 254"},
        BadAddress{"Bits", "?bits=24", "--bits is 16 or 32"},
        BadAddress{"Music", "?music=off", "music=off: music is 1 or 0"},
        BadAddress{"Loop", "?loop=yes", "loop=yes: loop is 1 or 0"},
        BadAddress{"Live", "?live=off", "live=off: live is 1 or 0"},
        BadAddress{"TimeNegative", "?t=-5", "t=-5: t needs milliseconds, 0 or more"},
        BadAddress{"TimeTooLarge", "?t=4294967296", "t=4294967296: t needs milliseconds, 0 or more"},
        BadAddress{"TimeEmpty", "?t=", "t=: t needs milliseconds, 0 or more"},
        BadAddress{"ShowAbsolute", "?show=/etc",
                   "show=/etc: the show's folder must be a relative path below the page"},
        BadAddress{"ShowClimbs", "?show=../x",
                   "show=../x: the show's folder must be a relative path below the page"},
        BadAddress{"ShowOtherSite", "?show=https://example.com/show",
                   "show=https://example.com/show: the show's folder must be a relative path below "
                   "the page"},
        BadAddress{"ShowTwoSlashes", "?show=second//",
                   "show=second//: the show's folder must be a relative path below the page"}),
    [](const auto& info) { return std::string(info.param.case_name); });

}  // namespace
}  // namespace rv3
