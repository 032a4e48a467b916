// The tweak window beside the show's window on desktops of several sizes:
// no overlap and both inside when they fit, the least overlap otherwise.
#include "app/tweak/window_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace rv3 {
namespace {

constexpr TweakSize kTweak{700, 740, 560, 4};

int Overlap(const WindowRect& a, const WindowRect& b) {
  const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w : 0;
}

bool InsideOf(const WindowRect& r, const WindowRect& desktop) {
  return r.x >= desktop.x && r.y >= desktop.y && r.x + r.width <= desktop.x + desktop.width &&
         r.y + r.height <= desktop.y + desktop.height;
}

struct PlaceCase {
  const char* name;
  WindowRect desktop;
  WindowRect show;  // centred, as the show's window opens
  int overlap;      // columns the two windows share
  int tweakWidth;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, BesideTheShowInsideTheDesktop) {
  const PlaceCase& c = GetParam();
  const WindowPlaces p = PlaceTweakBesideShow(c.desktop, c.show, kTweak);
  EXPECT_EQ(Overlap(p.show, p.tweak), c.overlap);
  EXPECT_EQ(p.tweak.width, c.tweakWidth);
  EXPECT_EQ(p.show.width, c.show.width);  // the show keeps its size
  EXPECT_EQ(p.show.height, c.show.height);
  EXPECT_TRUE(InsideOf(p.show, c.desktop));
  EXPECT_TRUE(InsideOf(p.tweak, c.desktop));
  EXPECT_GE(p.tweak.x, p.show.x);  // at the show's right
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Placement,
    ::testing::Values(
        PlaceCase{"FullHd", {0, 0, 1920, 1080}, {640, 300, 640, 480}, 0, 700},
        PlaceCase{"SxgaNarrowsTheTweakWindow", {0, 0, 1280, 1024}, {320, 272, 640, 480}, 0, 636},
        PlaceCase{"WithAPanelAtTheTop", {0, 32, 1920, 1048}, {640, 32, 640, 480}, 0, 700},
        PlaceCase{"SecondDisplayOnTheRight", {1920, 0, 1920, 1080}, {2560, 300, 640, 480}, 0, 700},
        PlaceCase{"XgaOverlapsAsLittleAsItCan", {0, 0, 1024, 768}, {192, 144, 640, 480}, 176, 560}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(Placement, ThePairStaysWhereTheShowWasWhenItFits) {
  const WindowPlaces p = PlaceTweakBesideShow({0, 0, 1920, 1080}, {640, 300, 640, 480}, kTweak);
  // The pair's middle is the show's old middle (960), give or take the
  // half pixel of an odd width, with the gap between the two.
  const int pairLeft = p.show.x, pairRight = p.tweak.x + p.tweak.width;
  EXPECT_LE(std::abs(pairLeft + pairRight - 2 * 960), 1) << pairLeft << " to " << pairRight;
  EXPECT_EQ(p.tweak.x - (p.show.x + p.show.width), kTweak.gap);
  EXPECT_EQ(p.show.y, 300);
  EXPECT_EQ(p.tweak.y, 300);
}

TEST(Placement, ATallTweakWindowIsShortenedToTheDesktop) {
  const WindowPlaces p = PlaceTweakBesideShow({0, 0, 1280, 720}, {320, 120, 320, 240}, kTweak);
  EXPECT_EQ(p.tweak.height, 720);
  EXPECT_EQ(p.tweak.y, 0);
  EXPECT_EQ(Overlap(p.show, p.tweak), 0);
}

}  // namespace
}  // namespace rv3
