// The beat grid in effect, with the music's analysis handed over by a
// made-up runner at once: the detection published and logged; the beats file
// winning over it, read again when edited on disk, written by every
// correction and removed by "use detected"; the analysis kept while the
// music file stays the same and begun again when it changes; the work under
// way stopped when the beats end.
#include "tweak/music_beats.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "scene/beats_file.h"
#include "scene/text_lines.h"
#include "support/recording_engine.h"
#include "support/step_waiting_for_cancel.h"
#include "support/temp_dir.h"
#include "tweak/music_worker.h"

namespace rv3::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The lines of `lines` that start with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// Runs no analysis: remembers what it was asked, and ends the analysis under
// way when the test says, with the grid the test gives. A cancelled analysis
// stops at once.
class MadeUpRunner : public MusicAnalysisRunner {
 public:
  void Start(const FileVersion& key, MusicAnalysis&) override {
    started.push_back(key);
    busy_ = true;
    cancelled_ = false;
    result_.reset();
  }
  bool Busy() const override { return busy_; }
  std::optional<MusicAnalysisResult> TakeResult() override {
    if (!busy_ || !(result_ || cancelled_)) return std::nullopt;
    busy_ = false;
    if (cancelled_) return std::nullopt;
    return std::exchange(result_, std::nullopt);
  }
  void Cancel() override {
    ++cancels;
    if (busy_) cancelled_ = true;
  }
  // The analysis under way ends with `bars` (decoded false: the file could
  // not be read).
  void Finish(const beats::BarGrid& bars, bool decoded = true) {
    ASSERT_TRUE(busy_);
    result_ = MusicAnalysisResult{started.back(), decoded, bars, 0.25};
  }

  std::vector<FileVersion> started;
  int cancels = 0;

 private:
  bool busy_ = false, cancelled_ = false;
  std::optional<MusicAnalysisResult> result_;
};

const beats::BarGrid kDetected{{128.0, 466.7, true}, 4, 3};

class MusicBeatsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("music.wav", "made-up music"); }
  void Poll() { beats.Poll(now += 1000, musicFile, beatsFile); }
  // Polls, the analysis under way ends with `bars`, and it is taken.
  void Analyse(const beats::BarGrid& bars = kDetected) {
    Poll();
    ASSERT_TRUE(beats.Analysing());
    runner.Finish(bars);
    Poll();
    ASSERT_FALSE(beats.Analysing());
  }
  // Changes the file's time of change only: the same bytes, later.
  void Touch(const std::string& file, std::chrono::milliseconds later = 2s) {
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + later);
  }
  std::vector<std::string> GridLines() const { return Starting(log.lines, "music beat grid: "); }

  TempDir dir;
  std::string musicFile = (dir.path() / "music.wav").string();
  std::string beatsFile = (dir.path() / "sceneseq0.beats.txt").string();
  MusicAnalysis analysis;
  RecordingSink log;
  std::unique_ptr<MadeUpRunner> made = std::make_unique<MadeUpRunner>();
  MadeUpRunner& runner = *made;
  MusicBeats beats{analysis, log, std::move(made)};
  uint32_t now = 5000;
};

TEST_F(MusicBeatsTest, TheDetectedGridIsPublishedAndLoggedWhenTheAnalysisEnds) {
  Poll();
  // The first turn returns with the work under way: the main thread does not
  // wait for it.
  EXPECT_TRUE(beats.Analysing());
  ASSERT_EQ(runner.started.size(), 1u);
  EXPECT_EQ(runner.started[0].Path, musicFile);
  EXPECT_FALSE(analysis.Beats().Grid.found);
  Poll();
  EXPECT_FALSE(analysis.Beats().Grid.found) << "still at work";

  runner.Finish(kDetected);
  Poll();
  EXPECT_FALSE(beats.Analysing());
  const TimelineBeats published = analysis.Beats();
  EXPECT_TRUE(published.Grid.found);
  EXPECT_FALSE(published.Corrected);
  EXPECT_EQ(published.Grid.bpm, 128.0);
  EXPECT_EQ(published.Grid.firstBeatMs, 466.7);
  EXPECT_EQ(published.BarStartBeat, 3) << "the bars as detected";
  EXPECT_EQ(beats.Current().BarStartBeat, 3);
  EXPECT_EQ(beats.Detected().bpm, 128.0);
  EXPECT_EQ(beats.LastAnalysisSeconds(), 0.25);
  EXPECT_THAT(
      GridLines(),
      ElementsAre(
          "music beat grid: tempo 128,000 bpm, first beat at 466,7 ms, bar from beat 3 of 4, detected"));
  EXPECT_THAT(Starting(log.lines, "music analysed in "),
              ElementsAre("music analysed in 0,25 s: " + musicFile));
  EXPECT_EQ(runner.started.size(), 1u);
}

TEST_F(MusicBeatsTest, TheBeatsFileWinsOverTheDetection) {
  ASSERT_EQ(WriteBeatsFile(beatsFile, {{100.0, 37.5, true}, 3, 1}), 0);
  Poll();
  // In effect at once, before the detection ends.
  EXPECT_TRUE(analysis.Beats().Corrected);
  EXPECT_EQ(analysis.Beats().Grid.bpm, 100.0);
  runner.Finish(kDetected);
  Poll();
  EXPECT_EQ(beats.Detected().bpm, 128.0);
  const TimelineBeats published = analysis.Beats();
  EXPECT_TRUE(published.Corrected);
  EXPECT_EQ(published.Grid.bpm, 100.0);
  EXPECT_EQ(published.Grid.firstBeatMs, 37.5);
  EXPECT_EQ(published.BeatsPerBar, 3);
  EXPECT_EQ(published.BarStartBeat, 1);
  EXPECT_EQ(GridLines().back(),
            "music beat grid: tempo 100,000 bpm, first beat at 37,5 ms, bar from beat 1 of 3, corrected");
}

TEST_F(MusicBeatsTest, ABeatsFileEditedOnDiskIsReadAgain) {
  ASSERT_EQ(WriteBeatsFile(beatsFile, {{100.0, 37.5, true}, 4, 0}), 0);
  Analyse();
  ASSERT_EQ(analysis.Beats().Grid.bpm, 100.0);

  ASSERT_EQ(WriteBeatsFile(beatsFile, {{90.0, 37.5, true}, 4, 2}), 0);
  Touch(beatsFile);  // a later change time, whatever the file system's clock
  Poll();
  EXPECT_EQ(analysis.Beats().Grid.bpm, 90.0);
  EXPECT_EQ(analysis.Beats().BarStartBeat, 2);
  EXPECT_THAT(GridLines().back(), HasSubstr("tempo 90,000 bpm"));

  // Made wrong by hand: not used, and the detection is back in effect.
  dir.Write("sceneseq0.beats.txt", "// beats\r\nfast\r\n0\r\n4\r\n0\r\n");
  Touch(beatsFile, 4s);
  Poll();
  EXPECT_FALSE(analysis.Beats().Corrected);
  EXPECT_EQ(analysis.Beats().Grid.bpm, 128.0);
  EXPECT_THAT(log.lines,
              ::testing::Contains(HasSubstr("beats file not used: " + beatsFile + ", line 2: 'fast'")));

  std::filesystem::remove(beatsFile);
  ASSERT_EQ(WriteBeatsFile(beatsFile, {{110.0, 0.0, true}, 4, 0}), 0);
  Touch(beatsFile, 6s);
  Poll();
  EXPECT_EQ(analysis.Beats().Grid.bpm, 110.0) << "mended";
  EXPECT_EQ(runner.started.size(), 1u) << "the music was not analysed again";
}

TEST_F(MusicBeatsTest, EveryCorrectionIsSavedAndLoggedAndUseDetectedRemovesTheFile) {
  std::vector<std::string> saved;
  beats.FileSaved = [&saved](const std::string& file) { saved.push_back(file); };
  Analyse({{120.0, 100.0, true}, 4, 0});

  EXPECT_EQ(beats.SetTempo(126.0), "");
  EXPECT_EQ(beats.Nudge(-10.0), "");
  EXPECT_EQ(beats.SetBarStart(2), "");
  std::string text;
  ASSERT_EQ(ReadTextFile(beatsFile, text), 0);
  const BeatsFileValues file = ParseBeatsFile(text, beatsFile);
  const TimelineBeats published = analysis.Beats();
  EXPECT_TRUE(published.Corrected);
  EXPECT_EQ(published.Grid.bpm, 126.0);
  EXPECT_NEAR(published.Grid.firstBeatMs, 90.0, 1e-9);
  EXPECT_NEAR(file.Grid.bpm, 126.0, 1e-9);
  EXPECT_NEAR(file.Grid.firstBeatMs, 90.0, 1e-3);
  EXPECT_EQ(file.BarStartBeat, 2);
  EXPECT_THAT(saved, ElementsAre(beatsFile, beatsFile, beatsFile));
  const auto corrected = GridLines();
  ASSERT_EQ(corrected.size(), 4u);
  EXPECT_EQ(corrected.back(),
            "music beat grid: tempo 126,000 bpm, first beat at 90,0 ms, bar from beat 2 of 4, corrected");

  // Taps on the beats of 90 bpm while the show runs.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(beats.Tap(3000.0 + i * 2000.0 / 3), "");
  EXPECT_NEAR(analysis.Beats().Grid.bpm, 90.0, 1e-6);

  EXPECT_EQ(beats.UseDetected(), "");
  EXPECT_FALSE(std::filesystem::exists(beatsFile));
  EXPECT_FALSE(analysis.Beats().Corrected);
  EXPECT_EQ(analysis.Beats().Grid.bpm, 120.0);
  EXPECT_THAT(GridLines().back(), ::testing::EndsWith(", detected"));
}

// How the music file is changed between two looks, and whether that makes
// another version of it, to be analysed again.
struct MusicChange {
  const char* name;
  void (*change)(TempDir& dir, const std::string& file);
  bool analysedAgain;
};
void PrintTo(const MusicChange& c, std::ostream* os) {
  *os << c.name << (c.analysedAgain ? ": analysed again" : ": kept");
}

class MusicFileChanges : public MusicBeatsTest, public ::testing::WithParamInterface<MusicChange> {};

TEST_P(MusicFileChanges, AnotherVersionIsAnalysedAgain) {
  Analyse();
  GetParam().change(dir, musicFile);
  Poll();
  Poll();
  EXPECT_EQ(runner.started.size(), GetParam().analysedAgain ? 2u : 1u);
  EXPECT_EQ(beats.Analysing(), GetParam().analysedAgain);
  if (GetParam().analysedAgain) {
    runner.Finish({{140.0, 0.0, true}, 4, 0});
    Poll();
    EXPECT_EQ(analysis.Beats().Grid.bpm, 140.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MusicFileChanges,
    ::testing::Values(MusicChange{"Untouched", [](TempDir&, const std::string&) {}, false},
                      MusicChange{"SameBytesChangedLater",
                                  [](TempDir&, const std::string& file) {
                                    std::filesystem::last_write_time(
                                        file, std::filesystem::last_write_time(file) + 2s);
                                  },
                                  true},
                      MusicChange{"AnotherSizeAtTheSameTime",
                                  [](TempDir& dir, const std::string& file) {
                                    const auto time = std::filesystem::last_write_time(file);
                                    dir.Write("music.wav", "other made-up music");
                                    std::filesystem::last_write_time(file, time);
                                  },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicBeatsTest, ANewVersionDuringTheAnalysisCancelsItAndIsAnalysedNext) {
  Poll();
  ASSERT_TRUE(beats.Analysing());
  Touch(musicFile);
  Poll();  // sees the new version: the old analysis is told to stop
  EXPECT_EQ(runner.cancels, 1);
  Poll();  // the stopped analysis gave nothing; the new one begins
  ASSERT_EQ(runner.started.size(), 2u);
  EXPECT_NE(runner.started[1], runner.started[0]);
  EXPECT_TRUE(GridLines().empty()) << "nothing published from the stopped analysis";
  runner.Finish(kDetected);
  Poll();
  EXPECT_TRUE(analysis.Beats().Grid.found);
}

TEST_F(MusicBeatsTest, MusicThatCannotBeDecodedOrHasNoBeatIsLoggedAndGivesNoGrid) {
  Poll();
  runner.Finish({}, false);
  Poll();
  EXPECT_FALSE(analysis.Beats().Grid.found);
  EXPECT_THAT(log.lines, ::testing::Contains("music beat grid: " + musicFile + " could not be decoded"));
  EXPECT_TRUE(Starting(log.lines, "music analysed in ").empty());

  Touch(musicFile);
  Poll();
  runner.Finish({});
  Poll();
  EXPECT_FALSE(analysis.Beats().Grid.found);
  EXPECT_THAT(log.lines, ::testing::Contains("music beat grid: no regular beat found in " + musicFile));
}

// Ending while the analysis runs: the worker's step sees the cancel and has
// returned once the beats are gone (a step that never sees it gives up after
// a while, and the test fails instead of hanging).
TEST(MusicBeatsEnd, EndingDuringTheAnalysisStopsTheWorkerAndWaitsForIt) {
  TempDir dir;
  dir.Write("music.wav", "made-up music");
  MusicAnalysis analysis;
  RecordingSink log;
  StepWaitingForCancel step;
  MusicAnalysisSteps steps;
  steps.Decode = [&step](const std::string&, const std::atomic<bool>* cancel) {
    step.Run(cancel);
    return std::optional<sound::MonoSamples>();
  };
  {
    MusicBeats beats(analysis, log, std::make_unique<MusicWorker>(steps));
    beats.Poll(0, (dir.path() / "music.wav").string(), "");
    EXPECT_TRUE(beats.Analysing());
    step.WaitUntilRunning();
  }
  EXPECT_TRUE(step.sawCancel);
  EXPECT_TRUE(step.returned);
  EXPECT_TRUE(Starting(log.lines, "music beat grid: ").empty());
}

}  // namespace
}  // namespace rv3::testing
