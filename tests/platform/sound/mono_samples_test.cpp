// Whole files decoded to mono at their own rate: both sides averaged, every
// frame there, nothing resampled; a file that is not sound gives nothing.
#include "platform/sound/mono_samples.h"

#include <gtest/gtest.h>

#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace rv3::sound {
namespace {

using testing::TempDir;
using testing::TestSignal;
using testing::WriteSoundFile;

TEST(DecodeMonoSamples, AveragesTheSidesAtTheFilesOwnRate) {
  struct Case {
    int rate;
    int channels;
  };
  for (const Case c : {Case{22050, 2}, Case{48000, 1}}) {
    SCOPED_TRACE(c.rate);
    TempDir dir;
    const auto path = dir.path() / "music.wav";
    const auto signal = TestSignal(c.rate, c.channels, 1.5);
    ASSERT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.rate, c.channels, signal));
    const auto mono = DecodeMonoSamples(path.string());
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->rate, c.rate);
    const size_t frames = signal.size() / c.channels;
    ASSERT_EQ(mono->samples.size(), frames);
    for (size_t i = 0; i < frames; i += 997) {
      const float expected = c.channels == 1 ? signal[i] : 0.5f * (signal[2 * i] + signal[2 * i + 1]);
      EXPECT_FLOAT_EQ(mono->samples[i], expected) << "frame " << i;
    }
  }
}

TEST(DecodeMonoSamples, NothingFromAFileThatIsNotSound) {
  TempDir dir;
  EXPECT_FALSE(DecodeMonoSamples(dir.Write("music.ogg", "not a sound file").string()));
  EXPECT_FALSE(DecodeMonoSamples((dir.path() / "missing.ogg").string()));
}

}  // namespace
}  // namespace rv3::sound
