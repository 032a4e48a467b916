// The program plays a sequence's recorded performance: --render-frame draws
// the recording over the bundled show (a change shows after its running time,
// not before), --live off draws the show as it is, --take picks a take, and a
// take that is missing or does not read stops the command with the reader's
// file, line and text.
#include <gmock/gmock.h>

#include <algorithm>

#include "performance/recording_file.h"
#include "scene/borders_file.h"
#include "support/decoded_media.h"
#include "support/log_file.h"
#include "support/rv3_process.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The red of the picture's middle pixel.
int MiddleRed(const RgbPicture& p) { return p.rgb.at(size_t((p.height / 2 * p.width + p.width / 2) * 3)); }

TEST(RecordedShow, RenderFramePlaysTheChosenTakeOrRefusesIt) {
  TempDir dir;
  fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
  TScene1ParamBorders borders;
  ParseParamBorders(ReadWhole(dir.path() / "data/sceneparamborders.txt"), "borders", 4, borders);
  // The working preset alone, clearing the target black; at 1000 ms its red
  // goes up.
  Recording r;
  r.Snapshot.WholeShow = false;
  for (int p = 0; p < kParamCount; ++p) r.Snapshot.Preset[size_t(p)].BaseVal = 0;
  int red = -1, clear = -1;
  for (int p = 0; p < kParamCount; ++p) {
    if (borders[size_t(p)].Label == "byte clear colour red") red = p;
    if (borders[size_t(p)].Label == "bool clear target") clear = p;
  }
  ASSERT_GE(red, 0);
  ASSERT_GE(clear, 0);
  r.Snapshot.Preset[size_t(clear)].BaseVal = 1;
  RecordedEvent up;
  up.Ms = 1000;
  up.Action = {ControlVerb::SetBase, red, 200};
  r.Events.push_back(up);
  ASSERT_EQ(WriteRecordingFile((dir.path() / "data/sceneseq0.live.txt").string(), r, borders), 0);

  const auto frame = [&](uint32_t ms, const std::string& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--render-frame", "0", std::to_string(ms), file, "--size", "64x48"};
    args.insert(args.end(), more.begin(), more.end());
    return RunRv3(dir.path(), args);
  };
  ASSERT_EQ(frame(900, "before.png").status, 0);
  ASSERT_EQ(frame(1100, "after.png").status, 0);
  ASSERT_EQ(frame(1100, "off.png", {"--live", "off"}).status, 0);
  const RgbPicture before = ReadPng((dir.path() / "before.png").string());
  const RgbPicture after = ReadPng((dir.path() / "after.png").string());
  const RgbPicture off = ReadPng((dir.path() / "off.png").string());
  ASSERT_FALSE(after.rgb.empty());
  EXPECT_EQ(MiddleRed(before), 0);
  EXPECT_EQ(MiddleRed(after), 200);
  EXPECT_NE(off.rgb, after.rgb) << "--live off drew the recording";

  // A newer take that does not read is the one that plays: refused, as is a
  // take that is not there; take 1 still plays when picked.
  const std::string text = FormatRecording(r, borders);
  const int line = int(std::count(text.begin(), text.end(), '\n')) + 1;
  dir.Write("data/sceneseq0.live.2.txt", text + "1200 explode\r\n");
  const Rv3Result broken = frame(1100, "broken.png");
  EXPECT_EQ(broken.status, 1);
  EXPECT_THAT(broken.err, HasSubstr("data/sceneseq0.live.2.txt, line " + std::to_string(line) +
                                    ": '1200 explode' is not an event"));
  EXPECT_FALSE(fs::exists(dir.path() / "broken.png"));
  const Rv3Result missing = frame(1100, "missing.png", {"--take", "7"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, HasSubstr("sequence 0 has no take 7 (data/sceneseq0.live.7.txt is missing)"));
  ASSERT_EQ(frame(1100, "first.png", {"--take", "1"}).status, 0);
  EXPECT_EQ(ReadPng((dir.path() / "first.png").string()).rgb, after.rgb);
}

}  // namespace
}  // namespace rv3::testing
