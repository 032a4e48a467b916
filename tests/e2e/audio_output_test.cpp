// The real program's sound, end to end: rv3 starts a short show from the
// command line with SDL's disk audio driver, and what it wrote is compared
// with the music file decoded by libsndfile.
//
// The output begins with silence: SDL's audio thread plays silence while the
// output is paused (from BASS_Init to BASS_Start) and while the queue is empty
// (from BASS_Start until the first frame's BASS_Update), and the disk driver
// writes that silence too. So the comparison starts at the first sounding
// frame. A loop restart (stop, start, play from the beginning) may likewise
// leave a little silence before the next frame's update queues the music.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/log_file.h"
#include "support/show_files.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;
using testing::DecodeSoundFile;
using testing::FirstSoundingFrame;
using testing::FramesEqual;
using testing::ReadDiskOutput;
using testing::TempDir;

constexpr size_t kRate = 44100;
constexpr uint32_t kShowLength = 1500;  // ms

// A show of one entry that lasts kShowLength, with the bundled music.
std::string ShortShow() {
  return testing::SequenceFile("short audio show", kShowLength, "8", "data/music.ogg", {{0, 0, kShowLength}});
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class AudioOutputTest : public ::testing::Test {
 protected:
  AudioOutputTest() {
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
    fs::remove(dir.path() / "data" / "scenetiming0.txt");  // it belongs to the complete show
    dir.Write("data/sceneseq0.txt", ShortShow());
  }

  // Starts rv3 in the test folder with the disk audio driver writing `output`.
  pid_t Start(const std::vector<std::string>& options) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // In a sanitizer build the program's exit would report two small blocks
    // that the offscreen GL driver allocates and keeps, whose call stacks
    // cannot be unwound (so no suppression can name them). This test is about
    // the sound; the sound layer's own leak checks run in its unit tests.
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) _exit(127);
    std::vector<std::string> args = {RV3_BINARY};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  // The exit status, or -1 when the program had to be killed after `limit`.
  static int WaitForExit(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Log() { return testing::ReadWhole(dir.path() / "debug.txt"); }
  std::string Diagnostics() {
    return "log:\n" + Log() + "\nstderr:\n" + testing::ReadWhole(dir.path() / "stderr.txt");
  }

  TempDir dir;
  fs::path output = dir.path() / "audio.raw";
  testing::Decoded music = DecodeSoundFile(fs::path(RV3_SOURCE_DIR) / "data" / "music.ogg");
};

TEST_F(AudioOutputTest, TheShowPlaysTheMusicFromItsFirstSample) {
  ASSERT_EQ(music.rate, static_cast<int>(kRate));
  ASSERT_EQ(music.channels, 2);
  const pid_t pid = Start({"--start", "--seq", "0", "--music", "on", "--windowed", "320x240", "--batch"});
  ASSERT_EQ(WaitForExit(pid), 0) << Diagnostics();
  const std::string log = Log();
  EXPECT_NE(log.find("sound initing\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("end of demo, normal exit"), std::string::npos) << log;

  const auto out = ReadDiskOutput(output);
  const size_t first = FirstSoundingFrame(out);
  const size_t musicFirst = FirstSoundingFrame(music.samples);
  const std::vector<float> fromSound(music.samples.begin() + 2 * musicFirst, music.samples.end());
  // The show runs 1.5 s; at least the first second of music must be there, unchanged.
  ASSERT_GE(out.size() / 2, first + kRate) << "sounding from frame " << first << " of " << out.size() / 2;
  EXPECT_TRUE(FramesEqual(out, first, fromSound, kRate)) << "sounding from frame " << first;
}

TEST_F(AudioOutputTest, ALoopingShowStartsTheMusicAgain) {
  const pid_t pid =
      Start({"--start", "--seq", "0", "--music", "on", "--windowed", "320x240", "--loop", "--batch"});
  // Two restarts: the second pass has played in full once the second one is logged.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (CountOf(Log(), "reiniting demo: restart sound") < 2 && std::chrono::steady_clock::now() < deadline &&
         waitpid(pid, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGTERM);  // SDL turns it into a quit request: the program shuts down in order
  WaitForExit(pid, std::chrono::seconds(20));
  ASSERT_GE(CountOf(Log(), "reiniting demo: restart sound"), 2u) << Diagnostics();

  const auto out = ReadDiskOutput(output);
  const size_t musicFirst = FirstSoundingFrame(music.samples);
  const std::vector<float> fromSound(music.samples.begin() + 2 * musicFirst, music.samples.end());
  const size_t first = FirstSoundingFrame(out);
  ASSERT_TRUE(FramesEqual(out, first, fromSound, 4096)) << "sounding from frame " << first;

  // The first pass: the music unchanged, then at most a little silence.
  size_t played = 0;
  const size_t frames = out.size() / 2;
  while (first + played < frames && played < fromSound.size() / 2 &&
         out[2 * (first + played)] == fromSound[2 * played] &&
         out[2 * (first + played) + 1] == fromSound[2 * played + 1])
    ++played;
  const size_t again = FirstSoundingFrame(out, first + played);
  // Not cut short: the restart comes when the show's length has run (the
  // output may lag real time a little on a busy machine, hence the margin).
  EXPECT_GT(played, kRate * kShowLength / 1000 / 2) << "first pass of " << played << " frames";
  // The second pass begins with the music's first sample.
  ASSERT_LT(again, frames) << "nothing after the first pass";
  EXPECT_LT(again - (first + played), kRate / 2) << "more than half a second of silence at the restart";
  EXPECT_TRUE(FramesEqual(out, again, fromSound, kRate)) << "second pass from frame " << again;
}

TEST_F(AudioOutputTest, WithoutMusicNothingIsPlayed) {
  const pid_t pid = Start({"--start", "--seq", "0", "--music", "off", "--windowed", "320x240", "--batch"});
  ASSERT_EQ(WaitForExit(pid), 0) << Diagnostics();
  EXPECT_NE(Log().find("no sound initing\r\n"), std::string::npos) << Log();
  // The output is never opened, so the disk driver writes nothing at all.
  EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace rv3
