// The show window's frames saved for the figure scripts: on the bundled show
// in tweak mode in the real loop, the first and every Kth frame presented is
// a PNG named by the running time it was drawn at, holding the very frame the
// window showed; RV3_LIVE_FRAMES_EVERY that is no count is refused.
#include "app/live_frames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/headless/frame_pixels.h"
#include "support/env_var.h"
#include "support/png_picture.h"
#include "support/tweak_show_loop.h"

namespace rv3 {
namespace {

class LiveFramesRun : public testing::TweakShowLoopTest {};

TEST_F(LiveFramesRun, EveryKthFramePresentedIsSavedUnderItsRunningTime) {
  ASSERT_NO_FATAL_FAILURE(Start());
  constexpr int kEvery = 3;
  std::filesystem::create_directory(dir.path() / "frames");
  LiveFrames frames(dir.path() / "frames", kEvery);
  frames.Follow(*form);
  // The back buffer after a frame was presented holds what the window showed;
  // until the next frame is drawn, the clock still holds its running time.
  std::map<std::string, std::vector<uint8_t>> shown;
  uint32_t width = 0, height = 0;
  RunLoop([&](int frame) {
    if (frame >= 2 && (frame - 2) % kEvery == 0) {
      FramePixels pixels;
      std::string error;
      ASSERT_TRUE(ReadBackBuffer(*form->Device.D3DDevice.Get(), pixels, error)) << error;
      ToRgb24(pixels, shown[LiveFrames::FileName(form->Clock.runningTime)]);
      width = pixels.width, height = pixels.height;
    }
    if (frame == 3 * kEvery + 2) {  // ends the loop before the next frame
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  ASSERT_GE(shown.size(), 3u) << "frames drawn at one running time";

  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "frames"))
    written.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const auto& [name, rgb] : shown) expected.insert(name);
  EXPECT_EQ(written, expected);
  for (const auto& [name, rgb] : shown) {
    SCOPED_TRACE(name);
    const testing::RgbPicture saved = testing::ReadPng((dir.path() / "frames" / name).string());
    EXPECT_EQ(saved.width, int(width));
    EXPECT_EQ(saved.height, int(height));
    EXPECT_TRUE(saved.rgb == rgb) << "the picture is not the frame presented";
  }
}

TEST(LiveFramesSwitch, ReadsTheFolderAndTheCountFromTheEnvironment) {
  const testing::TempDir dir;
  const std::string folder = (dir.path() / "frames").string();
  struct Case {
    const char* folder;
    const char* every;
    bool saves;
    const char* error;
  };
  const Case cases[] = {
      {"", "", false, ""},  // unset: nothing is set up
      {folder.c_str(), "", true, ""},
      {folder.c_str(), "6", true, ""},
      {folder.c_str(), "0", false, "RV3_LIVE_FRAMES_EVERY is '0', not a whole number from 1 on"},
      {folder.c_str(), "6x", false, "RV3_LIVE_FRAMES_EVERY is '6x', not a whole number from 1 on"},
      {folder.c_str(), "-2", false, "RV3_LIVE_FRAMES_EVERY is '-2', not a whole number from 1 on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " every " + c.every);
    testing::SetEnv("RV3_LIVE_FRAMES", c.folder, true);
    testing::SetEnv("RV3_LIVE_FRAMES_EVERY", c.every, true);
    std::string error;
    EXPECT_EQ(LiveFrames::FromEnvironment(error) != nullptr, c.saves);
    EXPECT_EQ(error, c.error);
    if (c.saves) {
      EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
  }
  testing::SetEnv("RV3_LIVE_FRAMES", "", true);
  testing::SetEnv("RV3_LIVE_FRAMES_EVERY", "", true);
}

}  // namespace
}  // namespace rv3
