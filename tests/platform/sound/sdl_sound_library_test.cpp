// The SDL sound library against SDL's disk audio driver: what reaches the
// output is compared with the same file decoded by libsndfile.
#include "platform/sound/sdl_sound_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "support/env_var.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace rv3::sound {
namespace {

using testing::DecodeSoundFile;
using testing::FirstSoundingFrame;
using testing::FramesEqual;
using testing::ReadDiskOutput;
using testing::TempDir;
using testing::TestSignal;
using testing::WaitForDiskOutput;
using testing::WriteSoundFile;

constexpr int kRate = 44100;
constexpr uint32_t kFlags = BASS_DEVICE_NOTHREAD;
// SDL's audio thread plays silence while the output is paused, and the disk
// driver writes it: the file may begin with silent blocks written between
// BASS_Init and BASS_Start. Tests find the first sounding frame and wait for
// this much more output than they need.
constexpr size_t kLeadMargin = 8192;

class SdlSoundTest : public ::testing::Test {
 protected:
  SdlSoundTest() {
    ::rv3::testing::SetEnv("SDL_AUDIODRIVER", "disk", true);
    ::rv3::testing::SetEnv("SDL_DISKAUDIOFILE", output.string().c_str(), true);
  }

  // A stereo file at the output rate; returns its path.
  std::filesystem::path WriteMusic(const std::string& name, int format, double seconds, int rate = kRate,
                                   int channels = 2) {
    const std::filesystem::path path = dir.path() / name;
    EXPECT_TRUE(WriteSoundFile(path, format, rate, channels, TestSignal(rate, channels, seconds))) << name;
    return path;
  }

  // Stops the output and gives what the disk driver wrote.
  std::vector<float> FreeAndReadOutput() {
    EXPECT_TRUE(lib->BASS_Free());
    return ReadDiskOutput(output);
  }

  size_t WrittenFrames() {
    std::error_code ec;
    return std::filesystem::file_size(output, ec) / (2 * sizeof(float));
  }

  TempDir dir;
  std::filesystem::path output = dir.path() / "out.raw";
  std::unique_ptr<SoundLibrary> lib = CreateSdlSoundLibrary();
};

TEST_F(SdlSoundTest, ReportsVersionOnePointEightOrLater) {
  const uint32_t v = lib->BASS_GetVersion();
  const uint32_t major = v & 0xFFFF, minor = v >> 16;
  EXPECT_TRUE(major > 1 || (major == 1 && minor >= 8)) << std::hex << v;
}

// The first samples out are the file's first samples, for each kind of file.
TEST_F(SdlSoundTest, OutputIsTheFileFromItsFirstSample) {
  struct Case {
    const char* name;
    int format;
  };
  const Case cases[] = {{"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                        {"music.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
                        {"music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(output);
    const auto path = WriteMusic(c.name, c.format, 1.0);
    const auto reference = DecodeSoundFile(path);
    ASSERT_EQ(reference.channels, 2);
    ASSERT_EQ(reference.rate, kRate);

    lib->BASS_SetBufferLength(0.5f);
    ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
    const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(lib->BASS_StreamPreBuf(h));
    EXPECT_TRUE(lib->BASS_StreamPlay(h, true, 0));
    EXPECT_TRUE(lib->BASS_Update());
    EXPECT_TRUE(lib->BASS_Start());
    ASSERT_TRUE(WaitForDiskOutput(output, 8192 + kLeadMargin));
    const auto out = FreeAndReadOutput();
    const size_t first = FirstSoundingFrame(out);
    EXPECT_TRUE(FramesEqual(out, first, reference.samples, 8192)) << "music starts at frame " << first;
  }
}

// Until BASS_Update runs the output only plays silence; then the music starts
// at its first sample.
TEST_F(SdlSoundTest, NothingIsQueuedWithoutUpdate) {
  const auto path = WriteMusic("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0);
  const auto reference = DecodeSoundFile(path);
  ASSERT_NE(FirstSoundingFrame(reference.samples), reference.Frames());

  lib->BASS_SetBufferLength(3.0f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_NE(h, 0u);
  lib->BASS_StreamPreBuf(h);
  ASSERT_TRUE(lib->BASS_Start());
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(WaitForDiskOutput(output, 4096));
  const size_t silentSoFar = WrittenFrames();
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(WaitForDiskOutput(output, silentSoFar + 8192));
  const auto out = FreeAndReadOutput();

  const size_t first = FirstSoundingFrame(out);
  EXPECT_GE(first, silentSoFar);
  EXPECT_TRUE(FramesEqual(out, first, reference.samples, 8192)) << "music starts at frame " << first;
}

// One update queues the buffer length and no more; the output then runs dry.
TEST_F(SdlSoundTest, UpdateQueuesTheBufferLength) {
  const auto path = WriteMusic("music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1.0);
  const auto reference = DecodeSoundFile(path);
  lib->BASS_SetBufferLength(0.25f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_Start());
  const size_t buffer = kRate / 4;
  ASSERT_TRUE(WaitForDiskOutput(output, buffer + 4096 + kLeadMargin));
  const auto out = FreeAndReadOutput();
  const size_t lead = FirstSoundingFrame(out);
  EXPECT_TRUE(FramesEqual(out, lead, reference.samples, buffer));
  EXPECT_EQ(FirstSoundingFrame(out, lead + buffer), out.size() / 2) << "sound after the queued buffer";
}

// An output that disappears while music plays (as an unplugged device does:
// SDL reports it stopped) makes the update report failure, every time and
// harmlessly, and the rest of the calls stay safe.
TEST_F(SdlSoundTest, AnOutputThatDisappearsMakesTheUpdateFail) {
  const auto path = WriteMusic("music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1.0);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Start());
  ASSERT_TRUE(lib->BASS_Update());
  // The disk driver cannot be unplugged; closing the device under the
  // library leaves SDL reporting it stopped, as a lost device is.
  SDL_AudioDeviceID ours = 0;
  for (SDL_AudioDeviceID id = 1; id < 64 && ours == 0; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ours = id;
  ASSERT_NE(ours, 0u);
  SDL_CloseAudioDevice(ours);
  EXPECT_FALSE(lib->BASS_Update());
  EXPECT_FALSE(lib->BASS_Update());
  lib->BASS_GetCPU();
  lib->BASS_Pause();
  lib->BASS_StreamPlay(h, true, 0);
  EXPECT_TRUE(lib->BASS_Free());
}

// A new position is heard at once: the output goes on from the file's frame
// at that time; a position past the end leaves the stream silent.
TEST_F(SdlSoundTest, SetPositionPlaysOnFromThatTime) {
  const auto path = WriteMusic("music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2.0);
  const auto reference = DecodeSoundFile(path);
  const size_t at = kRate / 2;  // 500 ms
  const std::vector<float> fromHalfASecond(reference.samples.begin() + 2 * at, reference.samples.end());
  lib->BASS_SetBufferLength(0.25f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_ChannelSetPosition(h, 500));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_Start());
  ASSERT_TRUE(WaitForDiskOutput(output, kRate / 4 + kLeadMargin));
  EXPECT_TRUE(lib->BASS_ChannelSetPosition(h, 5000));
  const size_t before = WrittenFrames();
  lib->BASS_Update();
  ASSERT_TRUE(WaitForDiskOutput(output, before + 8192));
  const auto out = FreeAndReadOutput();
  const size_t lead = FirstSoundingFrame(out);
  EXPECT_TRUE(FramesEqual(out, lead, fromHalfASecond, 4096)) << "music starts at frame " << lead;
  EXPECT_EQ(FirstSoundingFrame(out, before + 4096), out.size() / 2) << "sound after a position past the end";
}

// A flushed play starts the stream again from its first sample.
TEST_F(SdlSoundTest, FlushRestartsFromTheFirstSample) {
  const auto path = WriteMusic("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2.0);
  const auto reference = DecodeSoundFile(path);
  lib->BASS_SetBufferLength(3.0f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_Start());
  ASSERT_TRUE(WaitForDiskOutput(output, 6000 + kLeadMargin));
  lib->BASS_Update();
  const size_t before = WrittenFrames();
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  lib->BASS_Update();
  ASSERT_TRUE(WaitForDiskOutput(output, before + 8192 + kLeadMargin));
  const auto out = FreeAndReadOutput();

  const size_t lead = FirstSoundingFrame(out);
  ASSERT_TRUE(FramesEqual(out, lead, reference.samples, 4096));
  size_t restart = lead + 1;
  while (restart < out.size() / 2 && !FramesEqual(out, restart, reference.samples, 1024)) ++restart;
  ASSERT_LT(restart, out.size() / 2) << "no second start found";
  EXPECT_GE(restart, before);
  EXPECT_TRUE(FramesEqual(out, restart, reference.samples, 8192));
  auto ref1 = [&](size_t frame) {
    return std::vector<float>(reference.samples.begin() + 2 * frame,
                              reference.samples.begin() + 2 * frame + 2);
  };
  // Before the restart: the first pass, then at most some silence.
  size_t firstPass = 0;
  while (lead + firstPass < restart && FramesEqual(out, lead + firstPass, ref1(firstPass), 1)) ++firstPass;
  EXPECT_GT(firstPass, 4096u);
  EXPECT_EQ(FirstSoundingFrame(out, lead + firstPass), restart);
}

// Pause and start again: the output plays silence meanwhile, no sample lost.
TEST_F(SdlSoundTest, PauseLosesNoSample) {
  const auto path = WriteMusic("music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1.0);
  const auto reference = DecodeSoundFile(path);
  lib->BASS_SetBufferLength(1.0f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_Start());
  ASSERT_TRUE(WaitForDiskOutput(output, 4096));
  ASSERT_TRUE(lib->BASS_Pause());
  const size_t paused = WrittenFrames();
  ASSERT_TRUE(WaitForDiskOutput(output, paused + 4096));
  ASSERT_TRUE(lib->BASS_Start());
  const size_t resumed = WrittenFrames();
  ASSERT_TRUE(WaitForDiskOutput(output, resumed + 8192));
  const auto out = FreeAndReadOutput();

  std::vector<float> sounding;
  size_t silentFrames = 0;
  for (size_t i = 0; i < out.size() / 2; ++i) {
    if (out[2 * i] == 0.0f && out[2 * i + 1] == 0.0f) {
      ++silentFrames;
    } else {
      sounding.push_back(out[2 * i]);
      sounding.push_back(out[2 * i + 1]);
    }
  }
  EXPECT_GE(silentFrames, 4096u);
  EXPECT_GE(sounding.size() / 2, 8192u);
  EXPECT_TRUE(FramesEqual(sounding, 0, reference.samples, sounding.size() / 2));
}

// A short file plays once and then the output is silent; a flushed play
// after its end starts it again.
TEST_F(SdlSoundTest, EndOfFileThenRestart) {
  const auto path = WriteMusic("short.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.1);
  const auto reference = DecodeSoundFile(path);
  const size_t length = reference.Frames();
  lib->BASS_SetBufferLength(0.5f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_Start());
  ASSERT_TRUE(WaitForDiskOutput(output, length + 4096 + kLeadMargin));
  EXPECT_TRUE(lib->BASS_Update());  // nothing left to queue
  const size_t afterEnd = WrittenFrames();
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(WaitForDiskOutput(output, afterEnd + length + kLeadMargin));
  const auto out = FreeAndReadOutput();

  const size_t lead = FirstSoundingFrame(out);
  EXPECT_TRUE(FramesEqual(out, lead, reference.samples, length));
  const size_t again = FirstSoundingFrame(out, lead + length);
  EXPECT_GE(again, afterEnd);
  EXPECT_TRUE(FramesEqual(out, again, reference.samples, length));
  EXPECT_EQ(FirstSoundingFrame(out, again + length), out.size() / 2);
}

// A mono file at half the rate: both sides carry the same signal, resampled
// to the output rate.
TEST_F(SdlSoundTest, MonoAtAnotherRateIsConverted) {
  constexpr int kFileRate = 22050;
  const double seconds = 0.5;
  std::vector<float> tone(static_cast<size_t>(kFileRate * seconds));
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 441.0 * i / kFileRate));
  const auto path = dir.path() / "mono.wav";
  ASSERT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, kFileRate, 1, tone));

  lib->BASS_SetBufferLength(1.0f);
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM h = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(lib->BASS_StreamPlay(h, true, 0));
  ASSERT_TRUE(lib->BASS_Update());
  ASSERT_TRUE(lib->BASS_Start());
  const size_t expectedFrames = static_cast<size_t>(kRate * seconds);
  ASSERT_TRUE(WaitForDiskOutput(output, expectedFrames + 4096 + kLeadMargin));
  const auto out = FreeAndReadOutput();

  // The tone starts at a zero crossing: its first frame is silent.
  const size_t lead = FirstSoundingFrame(out) - 1;
  // The tone lasts as long as in the file, give or take the resampler's edges.
  size_t last = out.size() / 2;
  while (last > 0 && out[2 * (last - 1)] == 0.0f) --last;
  EXPECT_NEAR(static_cast<double>(last - lead), static_cast<double>(expectedFrames), 200.0);
  double worst = 0;
  for (size_t i = 100; i + 100 < expectedFrames; ++i) {
    const size_t at = lead + i;
    ASSERT_EQ(out[2 * at], out[2 * at + 1]) << "frame " << i;
    const double want = 0.5 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / kRate);
    worst = std::max(worst, std::abs(out[2 * at] - want));
  }
  EXPECT_LT(worst, 0.02);
}

// Every call in an order that makes no sense is refused or harmless.
TEST_F(SdlSoundTest, UnsafeCallOrdersAreHarmless) {
  const auto path = WriteMusic("music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.2);
  // Never initialised.
  EXPECT_FALSE(lib->BASS_Update());
  EXPECT_EQ(lib->BASS_GetCPU(), 0.0f);
  EXPECT_FALSE(lib->BASS_Start());
  EXPECT_FALSE(lib->BASS_Pause());
  EXPECT_FALSE(lib->BASS_Stop());
  EXPECT_FALSE(lib->BASS_Free());
  EXPECT_EQ(lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0), 0u);
  EXPECT_FALSE(lib->BASS_StreamPreBuf(1));
  EXPECT_FALSE(lib->BASS_StreamPlay(1, true, 0));
  EXPECT_FALSE(lib->BASS_SetBufferLength(0.0f));
  EXPECT_FALSE(lib->BASS_SetBufferLength(-1.0f));
  EXPECT_FALSE(lib->BASS_SetBufferLength(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(lib->BASS_SetBufferLength(3.0f));

  // Initialised: bad handles, bad files, doubled calls.
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags | BASS_DEVICE_LEAVEVOL, nullptr));
  EXPECT_FALSE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  EXPECT_TRUE(lib->BASS_Update());  // nothing to play yet
  EXPECT_EQ(lib->BASS_StreamCreateFile(false, (dir.path() / "missing.ogg").string().c_str(), 0, 0, 0), 0u);
  EXPECT_EQ(lib->BASS_StreamCreateFile(false, nullptr, 0, 0, 0), 0u);
  const auto notMusic = dir.Write("notes.txt", "not a sound file\n");
  EXPECT_EQ(lib->BASS_StreamCreateFile(false, notMusic.string().c_str(), 0, 0, 0), 0u);
  EXPECT_FALSE(lib->BASS_StreamPreBuf(0));
  EXPECT_FALSE(lib->BASS_StreamPlay(0, true, 0));
  EXPECT_FALSE(lib->BASS_StreamPlay(12345, false, 0));
  const HSTREAM a = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  const HSTREAM b = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(lib->BASS_Stop());
  EXPECT_TRUE(lib->BASS_Stop());
  EXPECT_TRUE(lib->BASS_Pause());
  EXPECT_TRUE(lib->BASS_StreamPlay(a, false, 0));
  EXPECT_TRUE(lib->BASS_StreamPlay(b, true, 0));
  EXPECT_TRUE(lib->BASS_Update());
  EXPECT_TRUE(lib->BASS_StreamPreBuf(a));
  EXPECT_TRUE(lib->BASS_Start());
  EXPECT_TRUE(lib->BASS_Start());
  const float cpu = lib->BASS_GetCPU();
  EXPECT_GE(cpu, 0.0f);
  EXPECT_LE(cpu, 100.0f);
  EXPECT_TRUE(lib->BASS_Free());

  // Freed: the old handles are gone; everything else refused again.
  EXPECT_FALSE(lib->BASS_Free());
  EXPECT_FALSE(lib->BASS_StreamPlay(a, true, 0));
  EXPECT_FALSE(lib->BASS_StreamPreBuf(b));
  EXPECT_FALSE(lib->BASS_Update());
  EXPECT_FALSE(lib->BASS_Stop());

  // And it opens again; dropping the library while it plays closes it.
  ASSERT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  const HSTREAM c = lib->BASS_StreamCreateFile(false, path.string().c_str(), 0, 0, 0);
  EXPECT_TRUE(lib->BASS_StreamPlay(c, true, 0));
  EXPECT_TRUE(lib->BASS_Update());
  EXPECT_TRUE(lib->BASS_Start());
  lib.reset();
}

TEST_F(SdlSoundTest, InitFailsWithoutAnAudioDevice) {
  ::rv3::testing::SetEnv("SDL_AUDIODRIVER", "no-such-driver", true);
  EXPECT_FALSE(lib->BASS_Init(-1, kRate, kFlags, nullptr));
  EXPECT_FALSE(lib->BASS_Update());
  EXPECT_FALSE(lib->BASS_Stop());
  EXPECT_FALSE(lib->BASS_Free());
  ::rv3::testing::SetEnv("SDL_AUDIODRIVER", "disk", true);
  EXPECT_FALSE(lib->BASS_Init(7, kRate, kFlags, nullptr)) << "an output that is not there";
  EXPECT_TRUE(lib->BASS_Init(-1, kRate, kFlags, nullptr)) << "a failed init leaves nothing behind";
}

}  // namespace
}  // namespace rv3::sound
