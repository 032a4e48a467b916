// The live input's device through SDL's disk audio driver: one that cannot
// be opened says why, and an open one reports its format and the latency
// that its buffer and the analysis add.
#include "platform/beats/live_input.h"

#include <gtest/gtest.h>

#include "support/click_track.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

namespace rv3::beats {
namespace {

TEST(LiveInput, ADeviceThatCannotBeOpenedSaysWhy) {
  testing::TempDir dir;
  testing::SetEnv("SDL_DISKAUDIOFILEIN", (dir.path() / "no such input.raw").string().c_str(), true);
  std::string error;
  EXPECT_FALSE(LiveInput::Open("", error));
  EXPECT_NE(error.find("no such input.raw"), std::string::npos) << error;
}

TEST(LiveInput, ReportsTheBufferItWasGivenAndTheAnalysisHop) {
  testing::TempDir dir;
  const testing::ClickTrack track = testing::MakeClickTrack(1, 0.05, 0.1);
  testing::WriteRawSamples(dir.path() / "click.raw", track.Samples);
  std::string error;
  // The disk driver takes any name as the file to read.
  const std::unique_ptr<LiveInput> input = LiveInput::Open((dir.path() / "click.raw").string(), error);
  ASSERT_TRUE(input) << error;
  EXPECT_EQ(input->Format().BufferFrames, sound::kSmallestCaptureFrames);
  const LiveLatency latency = input->Latency();
  EXPECT_DOUBLE_EQ(latency.BufferMs, 1000.0 * sound::kSmallestCaptureFrames / input->Format().Rate);
  EXPECT_DOUBLE_EQ(latency.HopMs, input->HopMs());
  const std::string line = LiveInputDescription(input->Format(), latency);
  EXPECT_NE(line.find("click.raw"), std::string::npos) << line;
}

}  // namespace
}  // namespace rv3::beats
