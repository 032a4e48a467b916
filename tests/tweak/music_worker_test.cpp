// The music's analysis on its own thread: the bundled music decoded, its
// waveform published and its grid found; a cancel honoured by both steps,
// never giving a result; a file's versions told apart by size and change
// time.
#include "tweak/music_worker.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "support/step_waiting_for_cancel.h"
#include "support/temp_dir.h"
#include "tweak/waveform_peaks.h"

namespace rv3::testing {
namespace {

using namespace std::chrono_literals;

// The path is built from RV3_SOURCE_DIR, so the test reads the music from the source tree. The
// first test's checks on tempo and length depend on this file.
const std::string kBundledMusic = std::string(RV3_SOURCE_DIR) + "/data/music.ogg";

// Start runs the analysis on the worker's thread. Busy is checked right after Start, so it must
// already be true when Start returns. Finish blocks until the thread ends and hands over the
// result, after which Busy is false.
TEST(MusicWorker, TheBundledMusicIsDecodedItsWaveformPublishedAndItsGridFound) {
  MusicAnalysis analysis;
  MusicWorker worker;
  // VersionOfFile gives an empty optional when it cannot read the file, so the assert stops the
  // test before the key is dereferenced.
  const auto key = VersionOfFile(kBundledMusic);
  ASSERT_TRUE(key);
  worker.Start(*key, analysis);
  EXPECT_TRUE(worker.Busy());
  const auto result = worker.Finish();
  EXPECT_FALSE(worker.Busy());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Key, *key);
  EXPECT_TRUE(result->Decoded);
  // The grid must be found before its tempo is worth checking; 128 bpm is allowed half a beat a
  // minute either way.
  ASSERT_TRUE(result->Bars.Grid.found);
  EXPECT_NEAR(result->Bars.Grid.bpm, 128.0, 0.5);
  EXPECT_GT(result->Seconds, 0.0);

  // The waveform should cover about 90 seconds of music. The expected column count is 90000 ms
  // divided by the column width, give or take two columns.
  constexpr double kShowMs = 90000.0;
  // The peaks are read from the analysis passed to Start, not from the result: the worker
  // publishes the waveform into that shared MusicAnalysis.
  const auto peaks = analysis.Peaks();
  ASSERT_TRUE(peaks);
  EXPECT_EQ(peaks->MsPerColumn, kWaveformMsPerColumn);
  EXPECT_NEAR(static_cast<double>(peaks->High.size()), kShowMs / kWaveformMsPerColumn, 2.0);
  // High and Low hold one value per column, so their sizes match. The music must rise above 0.2
  // somewhere and fall below -0.2 somewhere.
  ASSERT_EQ(peaks->Low.size(), peaks->High.size());
  EXPECT_GT(*std::max_element(peaks->High.begin(), peaks->High.end()), 0.2f);
  EXPECT_LT(*std::min_element(peaks->Low.begin(), peaks->Low.end()), -0.2f);
  EXPECT_FALSE(worker.TakeResult()) << "the result is given once";
}

// A tenth of a second of constant samples at 44100 Hz, enough for the stubbed steps, which never
// look at the sound.
sound::MonoSamples SomeSamples() { return {std::vector<float>(4410, 0.1f), 44100}; }
// A found grid at 128 bpm whose bar start beat is 1, the two values the restarted worker's test
// reads back.
beats::BarGrid SomeBars() { return {{128.0, 12.0, true}, 4, 1}; }

// Each test gets a fresh folder holding a small file whose version is the key. The bytes are not
// sound, since the stubbed steps never read the file.
class MusicWorkerCancel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("music.wav", "some bytes");
    key = *VersionOfFile((dir.path() / "music.wav").string());
  }
  TempDir dir;
  FileVersion key;
  MusicAnalysis analysis;
  // Shared by a stubbed step and the test thread. WaitUntilRunning lets the test cancel only once
  // the worker is inside the step. sawCancel and returned are read afterwards to check that the
  // step saw the flag and came back.
  StepWaitingForCancel step;
};

// Decode waits inside the step until the cancel arrives and then still returns samples, yet Finish
// must give no result.
TEST_F(MusicWorkerCancel, ReachesTheDecodingAndGivesNoResult) {
  MusicAnalysisSteps steps;
  steps.Decode = [this](const std::string&, const std::atomic<bool>* cancel) {
    step.Run(cancel);
    return std::optional<sound::MonoSamples>(SomeSamples());
  };
  steps.Detect = [](const std::vector<float>&, int, const std::atomic<bool>*) { return SomeBars(); };
  MusicWorker worker(steps);
  worker.Start(key, analysis);
  // Waiting first makes the cancel land while Decode runs, not before the thread reaches it.
  step.WaitUntilRunning();
  worker.Cancel();
  EXPECT_FALSE(worker.Finish());
  EXPECT_TRUE(step.sawCancel);
}

// Decode returns at once, so the cancel reaches the worker while Detect is waiting in the step.
TEST_F(MusicWorkerCancel, ReachesTheDetectionAndGivesNoResult) {
  MusicAnalysisSteps steps;
  steps.Decode = [](const std::string&, const std::atomic<bool>*) {
    return std::optional<sound::MonoSamples>(SomeSamples());
  };
  steps.Detect = [this](const std::vector<float>&, int, const std::atomic<bool>* cancel) {
    step.Run(cancel);
    return SomeBars();
  };
  MusicWorker worker(steps);
  worker.Start(key, analysis);
  step.WaitUntilRunning();
  worker.Cancel();
  // Polls with TakeResult until the worker is no longer busy instead of calling Finish, so the
  // check covers the non-blocking way a result is collected.
  std::optional<MusicAnalysisResult> result;
  while (worker.Busy()) result = worker.TakeResult();
  EXPECT_FALSE(result) << "a cancelled analysis that ran to its end still gives nothing";
  EXPECT_TRUE(step.sawCancel);
}

// The worker is destroyed while the step still waits. sawCancel and returned being true afterwards
// shows that the destructor raised the cancel and waited for the thread to come back.
TEST_F(MusicWorkerCancel, TheEndStopsTheWorkAndWaitsForIt) {
  MusicAnalysisSteps steps;
  steps.Decode = [this](const std::string&, const std::atomic<bool>* cancel) {
    step.Run(cancel);
    // An empty optional means nothing was decoded, so this test sets no Detect step.
    return std::optional<sound::MonoSamples>();
  };
  {
    MusicWorker worker(steps);
    worker.Start(key, analysis);
    step.WaitUntilRunning();
  }
  EXPECT_TRUE(step.sawCancel);
  EXPECT_TRUE(step.returned);
}

// Cancel comes straight after Start, possibly before a step runs. The second Start on the same
// worker must clear that cancel, or the second run would give nothing too.
TEST_F(MusicWorkerCancel, AWorkerStartedAgainAfterACancelGivesItsResult) {
  MusicAnalysisSteps steps;
  steps.Decode = [](const std::string&, const std::atomic<bool>*) {
    return std::optional<sound::MonoSamples>(SomeSamples());
  };
  steps.Detect = [](const std::vector<float>&, int, const std::atomic<bool>*) { return SomeBars(); };
  MusicWorker worker(steps);
  worker.Start(key, analysis);
  worker.Cancel();
  EXPECT_FALSE(worker.Finish());
  worker.Start(key, analysis);
  const auto result = worker.Finish();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Bars.BarStartBeat, 1);
  EXPECT_EQ(result->Bars.Grid.bpm, 128.0);
}

// The analysis is kept while the music's version is the same: a version
// differs when the size or the change time does.
TEST(FileVersion, DiffersByPathSizeOrChangeTime) {
  TempDir dir;
  const std::string file = (dir.path() / "music.wav").string();
  dir.Write("music.wav", "1234");
  // A whole second to start from: mingw's std::filesystem sets change times
  // in whole seconds only, and the test puts the time back below.
  const auto firstTime = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(file));
  std::filesystem::last_write_time(file, firstTime);
  const auto first = VersionOfFile(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(VersionOfFile(file), first) << "nothing changed";

  // Two seconds later differs even where the setter keeps only whole seconds.
  std::filesystem::last_write_time(file, firstTime + 2s);
  EXPECT_NE(VersionOfFile(file), first) << "the same bytes, changed later";
  std::filesystem::last_write_time(file, firstTime + 1ms);
  if (std::filesystem::last_write_time(file) != firstTime) {  // where the setter keeps milliseconds
    EXPECT_NE(VersionOfFile(file), first) << "a millisecond later";
  }
  // With the old time back the version equals the first again, so the version follows only what it
  // reads from the file now.
  std::filesystem::last_write_time(file, firstTime);
  EXPECT_EQ(VersionOfFile(file), first) << "the change time put back";

  // The new write changes the size. The time is put back so that only the size differs.
  dir.Write("music.wav", "12345");
  std::filesystem::last_write_time(file, firstTime);
  EXPECT_NE(VersionOfFile(file), first) << "another size";

  // Same bytes and same time in another file give the same Stamp but a different version, so the
  // path is part of the version.
  dir.Write("copy.wav", "1234");
  std::filesystem::last_write_time(dir.path() / "copy.wav", firstTime);
  const auto copy = VersionOfFile((dir.path() / "copy.wav").string());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Stamp, first->Stamp);
  EXPECT_NE(copy, first) << "another file";
  // Both a missing file and a folder give no version.
  EXPECT_FALSE(VersionOfFile((dir.path() / "gone.wav").string()));
  EXPECT_FALSE(VersionOfFile(dir.path().string())) << "a folder";
}

}  // namespace
}  // namespace rv3::testing
