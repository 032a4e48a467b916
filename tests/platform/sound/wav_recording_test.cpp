// A recording written block by block: only once finished does it appear under
// its name, decoding to exactly the samples written; until then, or when it
// is dropped unfinished, nothing lies under the name, and a recording that
// cannot be opened names the file.
#include "platform/sound/wav_recording.h"

#include <gtest/gtest.h>

#include "platform/sound/mono_samples.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace rv3::sound {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestSignal;

TEST(WavRecording, AppearsUnderItsNameOnlyWhenFinishedWithEverySampleWritten) {
  TempDir dir;
  const fs::path file = dir.path() / "take.wav";
  const std::vector<float> signal = TestSignal(44100, 1, 0.5);
  std::string error;
  std::unique_ptr<WavRecording> recording = WavRecording::Open(file.string(), 44100, error);
  ASSERT_TRUE(recording) << error;
  // Blocks of the sizes a capture device hands over, the last one short.
  for (std::size_t at = 0; at < signal.size(); at += 64) {
    ASSERT_TRUE(recording->Write(signal.data() + at, std::min<std::size_t>(64, signal.size() - at)));
    if (at == 64 * 100) {
      EXPECT_FALSE(fs::exists(file)) << "a half recording under the name";
    }
  }
  EXPECT_EQ(recording->Finish(), "");
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
  const std::optional<MonoSamples> read = DecodeMonoSamples(file.string());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rate, 44100);
  EXPECT_EQ(read->samples, signal);
}

TEST(WavRecording, DroppedUnfinishedLeavesNothingAndOneThatCannotOpenSaysWhere) {
  TempDir dir;
  const fs::path file = dir.path() / "take.wav";
  std::string error;
  {
    std::unique_ptr<WavRecording> recording = WavRecording::Open(file.string(), 48000, error);
    ASSERT_TRUE(recording) << error;
    const std::vector<float> block(480, 0.25f);
    ASSERT_TRUE(recording->Write(block.data(), block.size()));
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));

  const fs::path nowhere = dir.path() / "no such folder" / "take.wav";
  EXPECT_FALSE(WavRecording::Open(nowhere.string(), 48000, error));
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace rv3::sound
