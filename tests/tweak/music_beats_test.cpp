// The music's analysis on its worker and the beat grid in effect: the
// bundled music's tempo and grid and its waveform, published without the
// main thread waiting; the beats file winning over the detection, written by
// every correction and removed by "use detected"; the analysis kept while
// the music file stays the same.
#include "tweak/music_beats.h"

#include <gmock/gmock.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "scene/beats_file.h"
#include "scene/text_lines.h"
#include "support/drum_loop.h"
#include "support/recording_sink.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"
#include "tweak/waveform_peaks.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MusicBeatsTest : public ::testing::Test {
 protected:
  // Polls as the window does, a second apart, until the analysis is done.
  void PollUntilAnalysed() {
    for (int turn = 0; turn < 600 && (turn == 0 || beats.Analysing()); ++turn) {
      beats.Poll(now += 1000, musicFile, beatsFile);
      if (beats.Analysing()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(beats.Analysing());
  }
  // A short drum loop at `bpm` as the show's music.
  void WriteLoop(double bpm) {
    DrumLoop loop;
    loop.bpm = bpm;
    loop.bars = 4;
    loop.firstBeatSeconds = 0.2;
    ASSERT_TRUE(
        WriteSoundFile(musicFile, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, MakeDrumLoop(loop, 44100)));
  }

  TempDir dir;
  std::string musicFile = (dir.path() / "music.wav").string();
  std::string beatsFile = (dir.path() / "sceneseq0.beats.txt").string();
  MusicAnalysis analysis;
  RecordingSink log;
  MusicBeats beats{analysis, log};
  uint32_t now = 5000;
};

// The bundled music is composed at 128 beats per minute from 0 ms.
TEST_F(MusicBeatsTest, TheBundledMusicsGridAndWaveformArePublished) {
  musicFile = std::string(RV3_SOURCE_DIR) + "/data/music.ogg";
  beats.Poll(now, musicFile, beatsFile);
  // The first turn returns with the work under way: the main thread does not
  // wait for it.
  EXPECT_TRUE(beats.Analysing());
  EXPECT_FALSE(analysis.Beats().Grid.found);
  PollUntilAnalysed();

  const TimelineBeats published = analysis.Beats();
  ASSERT_TRUE(published.Grid.found);
  EXPECT_FALSE(published.Corrected);
  EXPECT_NEAR(published.Grid.bpm, 128.0, 0.5);
  constexpr double kBeatMs = 60000.0 / 128.0, kShowMs = 90000.0;
  double worst = 0.0;
  for (double ms = 0.0; ms < kShowMs; ms += kBeatMs)
    worst = std::max(worst, std::abs(beats::NearestGridBeatMs(published.Grid, ms) - ms));
  EXPECT_LE(worst, 20.0) << "grid " << published.Grid.bpm << " bpm from " << published.Grid.firstBeatMs
                         << " ms";

  const auto peaks = analysis.Peaks();
  ASSERT_TRUE(peaks);
  EXPECT_EQ(peaks->MsPerColumn, kWaveformMsPerColumn);
  EXPECT_NEAR(static_cast<double>(peaks->High.size()), kShowMs / kWaveformMsPerColumn, 2.0);
  ASSERT_EQ(peaks->Low.size(), peaks->High.size());
  EXPECT_GT(*std::max_element(peaks->High.begin(), peaks->High.end()), 0.2f);
  EXPECT_LT(*std::min_element(peaks->Low.begin(), peaks->Low.end()), -0.2f);

  const auto grids = log.Starting("music beat grid: ");
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_THAT(grids[0], HasSubstr(" bpm, first beat at "));
  EXPECT_THAT(grids[0], ::testing::EndsWith(", detected"));
}

TEST_F(MusicBeatsTest, TheBeatsFileWinsOverTheDetection) {
  WriteLoop(120.0);
  ASSERT_EQ(WriteBeatsFile(beatsFile, {100.0, 37.5, 3, 1}), 0);
  beats.Poll(now, musicFile, beatsFile);
  // In effect at once, before the detection ends.
  EXPECT_TRUE(analysis.Beats().Corrected);
  EXPECT_EQ(analysis.Beats().Grid.bpm, 100.0);
  PollUntilAnalysed();
  EXPECT_NEAR(beats.Detected().bpm, 120.0, 1.0);
  const TimelineBeats published = analysis.Beats();
  EXPECT_TRUE(published.Corrected);
  EXPECT_EQ(published.Grid.bpm, 100.0);
  EXPECT_EQ(published.Grid.firstBeatMs, 37.5);
  EXPECT_EQ(published.BeatsPerBar, 3);
  EXPECT_EQ(published.BarStartBeat, 1);
  EXPECT_THAT(log.Starting("music beat grid: ").back(), ::testing::EndsWith(", corrected"));
}

TEST_F(MusicBeatsTest, EveryCorrectionIsSavedAndLoggedAndUseDetectedRemovesTheFile) {
  WriteLoop(120.0);
  std::vector<std::string> saved;
  beats.FileSaved = [&saved](const std::string& file) { saved.push_back(file); };
  PollUntilAnalysed();
  const beats::BeatGrid detected = analysis.Beats().Grid;

  EXPECT_EQ(beats.SetTempo(126.0), "");
  EXPECT_EQ(beats.Nudge(-10.0), "");
  EXPECT_EQ(beats.SetBarStart(2), "");
  std::string text;
  ASSERT_EQ(ReadTextFile(beatsFile, text), 0);
  const BeatsFileValues file = ParseBeatsFile(text, beatsFile);
  const TimelineBeats published = analysis.Beats();
  EXPECT_TRUE(published.Corrected);
  EXPECT_EQ(published.Grid.bpm, 126.0);
  EXPECT_NEAR(file.Bpm, 126.0, 1e-9);
  EXPECT_NEAR(file.FirstBeatMs, published.Grid.firstBeatMs, 1e-3);
  EXPECT_EQ(file.BarStartBeat, 2);
  EXPECT_THAT(saved, ElementsAre(beatsFile, beatsFile, beatsFile));
  const auto corrected = log.Starting("music beat grid: ");
  ASSERT_EQ(corrected.size(), 4u);
  EXPECT_THAT(corrected.back(), HasSubstr("tempo 126"));
  EXPECT_THAT(corrected.back(), ::testing::EndsWith(", corrected"));

  // Taps on the beats of 90 bpm while the show runs.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(beats.Tap(3000.0 + i * 60000.0 / 90.0), "");
  EXPECT_NEAR(analysis.Beats().Grid.bpm, 90.0, 1e-6);

  EXPECT_EQ(beats.UseDetected(), "");
  EXPECT_FALSE(std::filesystem::exists(beatsFile));
  EXPECT_FALSE(analysis.Beats().Corrected);
  EXPECT_EQ(analysis.Beats().Grid.bpm, detected.bpm);
  EXPECT_THAT(log.Starting("music beat grid: ").back(), ::testing::EndsWith(", detected"));
}

TEST_F(MusicBeatsTest, TheAnalysisIsKeptWhileTheMusicFileStaysTheSame) {
  WriteLoop(120.0);
  PollUntilAnalysed();
  const size_t analyses = log.Starting("music analysed in ").size();
  ASSERT_EQ(analyses, 1u);
  beats.Poll(now += 1000, musicFile, beatsFile);
  beats.Poll(now += 1000, musicFile, beatsFile);
  EXPECT_FALSE(beats.Analysing());
  // Another music under the same name: analysed again.
  WriteLoop(140.0);
  std::filesystem::last_write_time(musicFile,
                                   std::filesystem::last_write_time(musicFile) + std::chrono::seconds(2));
  PollUntilAnalysed();
  EXPECT_EQ(log.Starting("music analysed in ").size(), 2u);
  EXPECT_NEAR(analysis.Beats().Grid.bpm, 140.0, 1.0);
}

TEST_F(MusicBeatsTest, MusicThatCannotBeDecodedIsLoggedAndGivesNoGrid) {
  dir.Write("music.wav", "not really music");
  PollUntilAnalysed();
  EXPECT_FALSE(analysis.Beats().Grid.found);
  EXPECT_FALSE(analysis.Peaks());
  EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("could not be decoded")));
}

// Ending while the analysis runs: the destructor stops the worker and joins
// it (under the sanitizers, a thread left running or a use after the end
// would show).
TEST(MusicBeatsEnd, EndingDuringTheAnalysisStopsTheWorker) {
  MusicAnalysis analysis;
  RecordingSink log;
  {
    MusicBeats beats(analysis, log);
    beats.Poll(0, std::string(RV3_SOURCE_DIR) + "/data/music.ogg", "");
    EXPECT_TRUE(beats.Analysing());
  }
  EXPECT_TRUE(log.Starting("music beat grid: ").empty());
}

TEST(WaveformPeaks, ColumnsHoldTheLowestAndHighestSample) {
  // 1 kHz: 5 samples a 5 ms column.
  const std::vector<float> mono = {0.1f, -0.5f, 0.3f, 0.2f, 0.0f, 2.0f, 0.5f, 0.4f, -0.1f, 0.2f, -0.7f};
  const WaveformPeaks peaks = ComputeWaveformPeaks(mono, 1000);
  EXPECT_EQ(peaks.MsPerColumn, 5.0);
  EXPECT_THAT(peaks.Low, ElementsAre(-0.5f, -0.1f, -0.7f));
  EXPECT_THAT(peaks.High, ElementsAre(0.3f, 1.0f, -0.7f)) << "clamped to [-1, 1]";
  EXPECT_TRUE(ComputeWaveformPeaks({}, 1000).High.empty());
  EXPECT_TRUE(ComputeWaveformPeaks(mono, 0).High.empty());
}

}  // namespace
}  // namespace rv3::testing
