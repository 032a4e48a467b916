// The bundled show as a viewer sees it: the real program exports both
// sequences of data/ as small pictures, and the pictures are checked for what
// a machine can judge. The show loads without a warning; it never stands
// still except where docs/SHOW.md plans it (the bar in from black at the
// start, the last card that holds at the end); its sections look different
// from the ones beside them; and, as the music plays from the first frame to
// the last, the picture is never near-black or near-empty for more than
// 1.5 s, counted round the loop from the end back to the start.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/decoded_media.h"
#include "support/rv3_process.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kBarMs = 1875;  // 128 beats per minute
constexpr int kSectionMs = 8 * kBarMs;
constexpr int kFps = 2;
constexpr int kFrameMs = 1000 / kFps;

struct Span {
  int from, to;  // ms
};

struct Sequence {
  int number;
  int lengthMs;
  std::vector<Span> stills;  // where the picture may stand still
};

void PrintTo(const Sequence& s, std::ostream* os) {
  *os << "sequence " << s.number << ", " << s.lengthMs << " ms";
}

// The show's stills: the fade in from black over its first bar, and its last
// three bars, in which the outro fades under the last card.
const Sequence kShow{0, 6 * kSectionMs, {{0, kBarMs}, {6 * kSectionMs - 3 * kBarMs, 6 * kSectionMs}}};
const Sequence kLoop{1, 16 * kBarMs, {}};
// The loop's music again, the picture following its bands and onsets.
const Sequence kReacting{2, 16 * kBarMs, {}};

int Luma(const RgbPicture& p, int x, int y) {
  const uint8_t* c = &p.rgb[size_t(y * p.width + x) * 3];
  return (c[0] * 2 + c[1] * 5 + c[2]) / 8;
}

// The picture between the letterbox bars (ratio 8: a bar is an eighth of the
// height at the top and at the bottom).
struct Area {
  int top, bottom;
};
Area PictureArea(const RgbPicture& p) {
  return {int(std::lround(p.height / 8.0)), p.height - int(std::lround(p.height / 8.0))};
}

// The share of the picture that stands out from its background (the median
// brightness): below a few per cent the frame reads as black or empty.
double LitShare(const RgbPicture& p) {
  const Area a = PictureArea(p);
  std::vector<int> l;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = 0; x < p.width; ++x) l.push_back(Luma(p, x, y));
  std::vector<int> sorted = l;
  std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
  const int background = sorted[sorted.size() / 2];
  const long lit = std::count_if(l.begin(), l.end(), [&](int v) { return std::abs(v - background) > 24; });
  // A frame of one bright colour (a flash) has no background to stand out from, and is not dark.
  if (background > 96) return 1.0;
  return double(lit) / double(l.size());
}

// Mean absolute difference of two pictures, per colour channel (0 to 255).
double Difference(const RgbPicture& a, const RgbPicture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / double(a.rgb.size());
}

bool InStill(const Sequence& s, int ms) {
  return std::any_of(s.stills.begin(), s.stills.end(),
                     [&](const Span& f) { return ms >= f.from && ms <= f.to; });
}

bool NearBlackOrEmpty(const RgbPicture& p) { return LitShare(p) < 0.03; }

class BundledShow : public ::testing::TestWithParam<Sequence> {
 protected:
  BundledShow() {
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  }

  // Frame k of the export shows running time k * kFrameMs.
  std::vector<RgbPicture> Export(const Sequence& s) {
    fs::create_directories(dir.path() / "frames");
    result = RunRv3(dir.path(), {"--export", std::to_string(s.number), "frames/%05d.png", "--size", "96x72",
                                 "--fps", std::to_string(kFps), "--music", "off"});
    std::vector<RgbPicture> frames;
    for (int k = 0; k * kFrameMs < s.lengthMs; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "frames/%05d.png", k);
      frames.push_back(ReadPng((dir.path() / name).string()));
    }
    return frames;
  }
  TempDir dir;
  Rv3Result result;
};

TEST_P(BundledShow, LoadsWithoutAWarningMovesAndChangesOnEverySection) {
  const Sequence s = GetParam();
  const std::vector<RgbPicture> frames = Export(s);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> log = LogLines(dir.path() / "debug-export.txt");  // the export's own
  ASSERT_FALSE(log.empty());
  for (const std::string& line : log) {
    EXPECT_THAT(line, ::testing::Not(::testing::AnyOf(
                          ::testing::HasSubstr("rror"), ::testing::HasSubstr("abandoned"),
                          ::testing::HasSubstr("Ignoring"), ::testing::HasSubstr("warning"))))
        << "log line";
  }
  ASSERT_FALSE(frames.empty());
  std::vector<bool> dark;
  for (size_t k = 0; k < frames.size(); ++k) {
    const int ms = int(k) * kFrameMs;
    ASSERT_EQ(frames[k].width, 96) << "frame at " << ms << " ms";
    dark.push_back(NearBlackOrEmpty(frames[k]));
    if (k > 0 && !InStill(s, ms) && !InStill(s, ms - kFrameMs)) {
      EXPECT_GT(Difference(frames[k - 1], frames[k]), 1.0) << "the picture stands still at " << ms << " ms";
    }
  }
  // A dark moment (a pinch of the box, a gap between bursts, the first
  // frames of the fade in) is part of the rhythm; a stretch of more than
  // 1.5 s is not, wherever it lies. Between two lit frames, k dark ones
  // stand for a dark stretch shorter than k + 1 frame intervals. The
  // sequence runs again after its last frame, so a dark end counts on into a
  // dark start: the frames are walked from the first lit one, once round.
  const size_t n = dark.size();
  const size_t firstLit = size_t(std::find(dark.begin(), dark.end(), false) - dark.begin());
  ASSERT_LT(firstLit, n) << "every frame is near-black or near-empty";
  size_t darkFrames = 0, darkFrom = 0;
  for (size_t i = 1; i <= n; ++i) {  // ends on the first lit frame, which closes the last dark stretch
    const size_t k = (firstLit + i) % n;
    if (dark[k]) {
      if (darkFrames++ == 0) darkFrom = k;
      continue;
    }
    if (darkFrames > 0) {
      EXPECT_LE(int(darkFrames + 1) * kFrameMs, 1500)
          << "near-black or near-empty from the frame at " << int(darkFrom) * kFrameMs
          << " ms to the one before " << int(k) * kFrameMs << " ms";
    }
    darkFrames = 0;
  }

  // Each section's frames, laid over one another, differ from the neighbouring
  // section's: a section change is a change of picture, not of parameters only.
  std::vector<std::vector<double>> means;
  for (size_t k = 0; k < frames.size(); ++k) {
    const size_t section = size_t(int(k) * kFrameMs / kSectionMs);
    if (means.size() <= section) means.emplace_back(frames[k].rgb.size(), 0.0);
    for (size_t i = 0; i < frames[k].rgb.size(); ++i) means[section][i] += frames[k].rgb[i];
  }
  ASSERT_GE(means.size(), 2u);
  const double framesPerSection = double(kSectionMs / kFrameMs);
  for (size_t n = 1; n < means.size(); ++n) {
    double sum = 0;
    for (size_t i = 0; i < means[n].size(); ++i) sum += std::abs(means[n][i] - means[n - 1][i]);
    EXPECT_GT(sum / framesPerSection / double(means[n].size()), 6.0)
        << "section " << n << " looks like section " << n - 1;
  }
}

std::string SequenceName(const ::testing::TestParamInfo<Sequence>& info) {
  const char* const names[] = {"CompleteShow", "ShortLoop", "FollowingTheMusic"};
  return names[info.param.number];
}

INSTANTIATE_TEST_SUITE_P(Sequences, BundledShow, ::testing::Values(kShow, kLoop, kReacting), SequenceName);

}  // namespace
}  // namespace rv3::testing
