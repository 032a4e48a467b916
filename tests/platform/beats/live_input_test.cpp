// The live input's device through SDL's disk audio driver: one that cannot
// be opened says why, an open one reports its format and the latency that
// its buffer and the analysis add, and from the show's start it keeps its
// samples for a recording that analyses as the run did.
#include "platform/beats/live_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/sound/wav_recording.h"
#include "support/click_track.h"
#include "support/disk_capture.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

namespace rv3::beats {
namespace {

TEST(LiveInput, ADeviceThatCannotBeOpenedSaysWhy) {
  RV3_NEEDS_DISK_CAPTURE();
  testing::TempDir dir;
  testing::SetEnv("SDL_DISKAUDIOFILEIN", (dir.path() / "no such input.raw").string().c_str(), true);
  std::string error;
  EXPECT_FALSE(LiveInput::Open("", error));
  EXPECT_NE(error.find("no such input.raw"), std::string::npos) << error;
}

TEST(LiveInput, ReportsTheBufferItWasGivenAndTheAnalysisHop) {
  RV3_NEEDS_DISK_CAPTURE();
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

// Samples of the input from StartFromHere on, each block once and in order,
// as a slice of the click track; the frames taken are those of an analysis
// begun afresh on that slice, and so are those of the slice saved and read
// back as a recording.
TEST(LiveInput, StartedFromHereItKeepsTheSamplesAndAnalysesThemAsARecordingOfThemWould) {
  RV3_NEEDS_DISK_CAPTURE();
  testing::TempDir dir;
  const testing::ClickTrack track = testing::MakeClickTrack(3, 0.4, 0.3);
  testing::WriteRawSamples(dir.path() / "clicks.raw", track.Samples);
  std::string error;
  const std::unique_ptr<LiveInput> input = LiveInput::Open((dir.path() / "clicks.raw").string(), error);
  ASSERT_TRUE(input) << error;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  input->StartFromHere();
  std::vector<float> kept;
  std::vector<LiveBandsFrame> taken;
  // Until the last click is in and some silence after it (the 100 ms before
  // StartFromHere are not kept); a device that stops delivering fails.
  const std::size_t wanted = track.ClickSamples.back() + testing::kClickTrackRate * 4 / 10;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (kept.size() < wanted) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the device stopped after " << kept.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const TimedBandsFrame& f : input->TakeFrames()) taken.push_back(f.Frame);
    const std::vector<float> block = input->TakeSamples();
    kept.insert(kept.end(), block.begin(), block.end());
  }

  // The first click places the slice in the track.
  const auto heard = std::find_if(kept.begin(), kept.end(), [](float s) { return s != 0.0f; });
  ASSERT_NE(heard, kept.end()) << "no click kept";
  const auto skipped = static_cast<std::ptrdiff_t>(track.ClickSamples.front()) - (heard - kept.begin());
  ASSERT_GT(skipped, 0) << "samples from before StartFromHere were kept";
  const std::size_t inTrack = std::min(kept.size(), track.Samples.size() - static_cast<std::size_t>(skipped));
  EXPECT_TRUE(std::equal(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(inTrack),
                         track.Samples.begin() + skipped))
      << "a block lost, doubled or out of order";

  const std::string file = (dir.path() / "kept.wav").string();
  auto recording = sound::WavRecording::Open(file, input->Format().Rate, error);
  ASSERT_TRUE(recording) << error;
  recording->Write(kept.data(), kept.size());
  ASSERT_EQ(recording->Finish(), "");
  const std::optional<RecordedInput> recorded = AnalyseRecordedInput(file, error);
  ASSERT_TRUE(recorded) << error;
  EXPECT_EQ(recorded->Rate, input->Format().Rate);
  EXPECT_EQ(recorded->HopMs, input->HopMs());
  ASSERT_GE(recorded->Frames.size(), taken.size());
  for (std::size_t k = 0; k < taken.size(); ++k) {
    EXPECT_EQ(recorded->Frames[k].EndSample, taken[k].EndSample) << "frame " << k;
    EXPECT_EQ(recorded->Frames[k].Values.Level, taken[k].Values.Level) << "frame " << k;
    EXPECT_EQ(recorded->Frames[k].Values.Onset, taken[k].Values.Onset) << "frame " << k;
  }
}

TEST(LiveInput, ARecordingThatCannotBeDecodedSaysWhich) {
  testing::TempDir dir;
  std::string error;
  EXPECT_FALSE(AnalyseRecordedInput((dir.path() / "no take.wav").string(), error));
  EXPECT_NE(error.find("no take.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace rv3::beats
