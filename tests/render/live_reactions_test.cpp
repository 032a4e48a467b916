// Reactions on a live input: the levels follow the input's frames as the
// music file's prepared reactions follow the same frames, and a click track
// read through SDL's disk audio driver as a capture device shows in the
// frame record once per click, after the click and before the next.
#include "render/live_reactions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/beats/live_input.h"
#include "render/reactions.h"
#include "support/click_track.h"
#include "support/disk_capture.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

constexpr int kClearRed = 0;  // the parameter of frame field ClearRed

TScene1ParamBorders RedBorders() {
  TScene1ParamBorders borders;
  borders[kClearRed] = {"byte clear colour red", 0.0f, 255.0f, ""};
  return borders;
}

TEST(LiveReactions, FollowTheInputAsPreparedReactionsFollowTheSameFrames) {
  beats::MusicBands bands;
  bands.HopMs = 5.0;
  const float bass[] = {0.0f, 0.2f, 1.0f, 0.9f, 0.1f, 0.0f, 0.0f, 0.6f, 0.3f, 0.0f};
  for (float level : bass) {
    beats::BandsFrame f;
    f.Level[0] = level;
    f.Onset[3] = level > 0.8f;
    f.Loudness = level / 2;
    bands.Frames.push_back(f);
  }
  const std::vector<Reaction> reactions{{kClearRed, ReactionSource::Bass, 200.0f, 4.0f, 30.0f},
                                        {kClearRed, ReactionSource::HighOnset, -50.0f, 0.0f, 12.0f},
                                        {kClearRed, ReactionSource::Loudness, 30.0f, 0.0f, 0.0f}};
  const MusicReactions file = PrepareReactions(reactions, bands, {});
  LiveReactions live(reactions, bands.HopMs);
  for (std::size_t k = 0; k < bands.Frames.size(); ++k) {
    live.Advance(bands.Frames[k]);
    TScene1Frame fromFile{}, fromInput{};
    fromFile.ClearRed = fromInput.ClearRed = 60;
    const double ms = static_cast<double>(k) * bands.HopMs;
    ApplyReactions(file, ms, RedBorders(), fromFile);
    live.Apply({}, ms, RedBorders(), fromInput);
    EXPECT_EQ(fromInput.ClearRed, fromFile.ClearRed) << "frame " << k;
  }
}

// The frame loop's view of one drawn frame: the input's position when it was
// drawn and the value the reaction left in the field.
struct DrawnFrame {
  std::uint64_t InputAt = 0;
  int Red = 0;
};

TEST(LiveReactions, AClickTrackOnTheCaptureDeviceShowsOncePerClick) {
  RV3_NEEDS_DISK_CAPTURE();
  testing::TempDir dir;
  const testing::ClickTrack track = testing::MakeClickTrack(6, 0.3, 0.5);
  testing::WriteRawSamples(dir.path() / "clicks.raw", track.Samples);
  testing::SetEnv("SDL_DISKAUDIOFILEIN", (dir.path() / "clicks.raw").string().c_str(), true);
  std::string error;
  const std::unique_ptr<beats::LiveInput> input = beats::LiveInput::Open("", error);
  ASSERT_TRUE(input) << error;
  ASSERT_EQ(input->Format().Rate, testing::kClickTrackRate);

  constexpr int kBase = 50, kShown = 120;
  LiveReactions reactions({{kClearRed, ReactionSource::HighOnset, 200.0f, 0.0f, 150.0f}}, input->HopMs());
  std::vector<DrawnFrame> drawn;
  std::uint64_t inputAt = 0;
  // Frames are drawn until the whole track has been analysed.
  while (inputAt < track.Samples.size()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    for (const beats::TimedBandsFrame& f : input->TakeFrames()) {
      reactions.Advance(f.Frame.Values);
      inputAt = f.Frame.EndSample;
    }
    TScene1Frame frame{};
    frame.ClearRed = kBase;
    reactions.Apply({}, 0.0, RedBorders(), frame);
    drawn.push_back({inputAt, frame.ClearRed});
  }

  std::vector<std::uint64_t> firstShown;  // the input's position at each frame that starts showing a click
  bool showing = false;
  for (const DrawnFrame& d : drawn) {
    if (d.Red >= kShown && !showing) firstShown.push_back(d.InputAt);
    showing = d.Red >= kShown;
  }
  ASSERT_EQ(firstShown.size(), track.ClickSamples.size());
  for (std::size_t c = 0; c < firstShown.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_GT(firstShown[c], track.ClickSamples[c]) << "shown before the click was captured";
    if (c + 1 < firstShown.size()) {
      EXPECT_LT(firstShown[c], track.ClickSamples[c + 1]) << "shown only once the next click was captured";
    }
  }
}

}  // namespace
}  // namespace rv3
