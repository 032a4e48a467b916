// The live audio input at the show's start, through SDL's disk audio driver:
// an input that opens is logged with its latency; one that cannot be opened
// is named in the log and the show starts all the same.
#include <gmock/gmock.h>

#include "support/click_track.h"
#include "support/show_fixture.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(ShowTest, AnAudioInputThatOpensIsLoggedWithItsLatency) {
  TempDir input;
  const std::string file = (input.path() / "clicks.raw").string();
  WriteRawSamples(file, MakeClickTrack(2, 0.1, 0.2).Samples);
  Create();
  form.AudioInDevice = file;
  Start();
  EXPECT_THAT(LogFrom("no sound initing"),
              ElementsAre("no sound initing", "opening the audio input \"" + file + "\"",
                          AllOf(StartsWith("Audio input " + file + ": 44100 Hz"), HasSubstr("latency")),
                          "start timing"));
  EXPECT_TRUE(form.AudioIn);
  EXPECT_TRUE(form.IdleHandlerInstalled);
}

TEST_F(ShowTest, AnAudioInputThatCannotBeOpenedLeavesTheShowWithoutIt) {
  TempDir input;
  const std::string file = (input.path() / "missing.raw").string();
  Create();
  form.AudioInDevice = file;
  Start();
  EXPECT_THAT(
      LogFrom("no sound initing"),
      ElementsAre("no sound initing", "opening the audio input \"" + file + "\"",
                  AllOf(StartsWith("the audio input \"" + file + "\" could not be opened: "),
                        HasSubstr("missing.raw"), HasSubstr("the show goes on without reactions to it")),
                  "start timing"));
  EXPECT_FALSE(form.AudioIn);
  EXPECT_TRUE(form.IdleHandlerInstalled);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(form.MainLoopIdle() == false);
}

}  // namespace
}  // namespace rv3::testing
