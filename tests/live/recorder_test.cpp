// The recorder over a stand-in control: what it records (applied actions with
// their running time, a morph as resolved, the randomiser's results, tempo),
// what it leaves out (refusals, anything while not recording), its saves
// (at start, every few seconds, at stop, and complete even when the process
// is killed between two), a mapped note that starts and stops it, and the
// takes a second recording goes to.
#include "live/recorder.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "live/controls_file.h"
#include "live/midi_controls.h"
#include "live/tempo_sources.h"
#include "performance/recording_takes.h"
#include "support/fake_live_control.h"
#include "support/scene_data.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

// Refuses parameter 93, as a real control refuses a value it cannot take.
class PickyControl : public testing::FakeLiveControl {
 public:
  ControlOutcome Apply(const ControlAction& action) override {
    if (action.Parameter == 93) return {false, "refused"};
    if (action.Verb == ControlVerb::Randomise) preset[4].OscForm = 5, preset[4].BaseVal = 7;
    return FakeLiveControl::Apply(action);
  }
  TScene1ParamIArray preset{};
};

struct RecorderRig {
  explicit RecorderRig(std::string file) : file(std::move(file)) {}
  std::string file;
  TScene1ParamBorders borders = testing::NumberedBorders();
  PickyControl inner;
  uint32_t runningMs = 0;
  PresetMorph morph{{}, {}, 2500, 1000, MorphCurve::Eased};
  std::vector<std::string> log;
  Recorder recorder{
      inner, borders,
      RecorderHooks{[this] { return runningMs; },
                    [this] {
                      RecordingSnapshot s;
                      s.Ms = runningMs;
                      s.Preset = inner.preset;
                      return s;
                    },
                    [this] { return file; }, [this] { return &inner.preset; }, [this] { return &morph; },
                    [this](const std::string& l) { log.push_back(l); }}};

  Recording Saved() const {
    Recording r;
    EXPECT_EQ(ReadRecordingFile(file, borders, r), 0);
    return r;
  }
};

TEST(Recorder, RecordsEachAppliedActionWithItsRunningTimeWhileRecording) {
  testing::TempDir dir;
  RecorderRig rig((dir.path() / "sceneseq0.live.txt").string());
  rig.recorder.Apply({ControlVerb::SetBase, 1, 5});  // before the recording: not in it
  rig.runningMs = 1000;
  rig.inner.preset[2].BaseVal = 9;
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::Record, -1, 1}).Applied);
  EXPECT_TRUE(rig.recorder.Recording());
  rig.runningMs = 1016;
  rig.recorder.Apply({ControlVerb::SetBase, 2, 200});
  rig.recorder.Apply({ControlVerb::SetBase, 93, 1});  // refused: not recorded
  rig.runningMs = 1033;
  rig.recorder.Apply({ControlVerb::Morph, 3, 4, 1});
  rig.recorder.TempoChanged({128, 250});
  rig.recorder.Apply({ControlVerb::Randomise});
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::Record, -1, 0}).Applied);
  rig.recorder.Apply({ControlVerb::SetBase, 2, 100});  // after the stop: not in it
  EXPECT_FALSE(rig.recorder.Recording());

  // Every action the inner control took reached it, recorded or not; the tempo too.
  EXPECT_EQ(rig.inner.applied.size(), 5u);
  ASSERT_EQ(rig.inner.tempi.size(), 1u);
  const Recording r = rig.Saved();
  EXPECT_EQ(r.Snapshot.Ms, 1000u);
  EXPECT_EQ(r.Snapshot.Preset[2].BaseVal, 9.0f);
  ASSERT_EQ(r.Events.size(), 5u);
  EXPECT_EQ(r.Events[0].Ms, 1016u);
  EXPECT_EQ(r.Events[0].Action.Parameter, 2);
  EXPECT_EQ(r.Events[0].Action.Value, 200.0);
  EXPECT_EQ(r.Events[1].Ms, 1033u);
  EXPECT_EQ(r.Events[1].Action.Verb, ControlVerb::Morph);
  EXPECT_EQ(r.Events[1].MorphStartMs, 2500.0);
  EXPECT_EQ(r.Events[1].MorphLengthMs, 1000.0);
  EXPECT_EQ(r.Events[1].Curve, MorphCurve::Eased);
  EXPECT_EQ(r.Events[2].Action.Verb, ControlVerb::Tempo);
  EXPECT_EQ(r.Events[2].Action.Value, 128.0);
  EXPECT_EQ(r.Events[3].Action.Verb, ControlVerb::Randomise);
  // The randomiser's choice, the one parameter it changed, with every value.
  EXPECT_EQ(r.Events[4].Kind, RecordedKind::Param);
  EXPECT_EQ(r.Events[4].Action.Parameter, 4);
  EXPECT_EQ(r.Events[4].Values.OscForm, 5);
  EXPECT_EQ(r.Events[4].Values.BaseVal, 7.0f);
  ASSERT_EQ(rig.log.size(), 2u);
  EXPECT_EQ(rig.log[1], "recorded: " + rig.file + ", 5 events");
}

TEST(Recorder, ANoteMappedToRecordStartsARecordingAndStopsItWhenStruckAgain) {
  testing::TempDir dir;
  RecorderRig rig((dir.path() / "sceneseq0.live.txt").string());
  const std::string controls = (dir.path() / "controls.txt").string();
  ASSERT_EQ(WriteControlsFile(controls, {{{MidiSourceKind::Note, 0, 40}, {ControlVerb::Record, -1, -1}}},
                              rig.borders),
            0);
  TempoSources tempo{rig.recorder};
  MidiControls midi{rig.recorder, tempo, rig.borders, controls};
  ASSERT_EQ(midi.Load(), "");
  const auto note = [&](midi::MidiKind kind) { midi.Handle({kind, 0, 40, 100, 0.0}, 0); };
  const bool recordingAfter[] = {true, true, false, false, true};
  const midi::MidiKind strokes[] = {midi::MidiKind::NoteOn, midi::MidiKind::NoteOff, midi::MidiKind::NoteOn,
                                    midi::MidiKind::NoteOff, midi::MidiKind::NoteOn};
  for (size_t i = 0; i < std::size(strokes); ++i) {
    note(strokes[i]);
    EXPECT_EQ(rig.recorder.Recording(), recordingAfter[i]) << "after stroke " << i;
  }
  rig.recorder.Stop();
}

TEST(Recorder, SavesEveryFewSecondsSoThatAnInterruptionLosesOnlyTheLastOnes) {
  testing::TempDir dir;
  RecorderRig rig((dir.path() / "sceneseq0.live.txt").string());
  ASSERT_EQ(rig.recorder.Start(10000), "");
  EXPECT_TRUE(rig.Saved().Events.empty());  // the snapshot is on the disk from the start
  rig.recorder.Apply({ControlVerb::SetBase, 1, 5});
  rig.recorder.Frame(10000 + Recorder::kSaveEveryMs - 1);
  ASSERT_EQ(rig.recorder.Flush(), 0);
  EXPECT_TRUE(rig.Saved().Events.empty());
  rig.recorder.Frame(10000 + Recorder::kSaveEveryMs);
  ASSERT_EQ(rig.recorder.Flush(), 0);
  EXPECT_EQ(rig.Saved().Events.size(), 1u);
  rig.recorder.Apply({ControlVerb::SetBase, 1, 6});
  // Interrupted here: the last save is whole and readable.
  EXPECT_EQ(rig.Saved().Events.size(), 1u);
  EXPECT_NE(rig.recorder.Start(0), "");  // one recording at a time

  // Each save after the first appends only the new events to what was
  // written; the file is the whole recording all the same.
  rig.recorder.Apply({ControlVerb::SetBase, 2, 7});
  rig.recorder.Frame(10000 + 2 * Recorder::kSaveEveryMs);
  ASSERT_EQ(rig.recorder.Flush(), 0);
  EXPECT_EQ(FormatRecording(rig.Saved(), rig.borders), FormatRecording(rig.recorder.Current(), rig.borders));
}

// A save that fails (here its folder is gone) is said once, the recording
// goes on, and the next save that can be written holds every event.
TEST(Recorder, ASaveThatFailsIsSaidOnceAndTheNextOneHoldsEverything) {
  testing::TempDir dir;
  const std::filesystem::path folder = dir.path() / "data";
  std::filesystem::create_directory(folder);
  RecorderRig rig((folder / "sceneseq0.live.txt").string());
  ASSERT_EQ(rig.recorder.Start(0), "");
  std::filesystem::remove_all(folder);
  rig.recorder.Apply({ControlVerb::SetBase, 1, 5});
  rig.recorder.Frame(Recorder::kSaveEveryMs);
  EXPECT_NE(rig.recorder.Flush(), 0);
  rig.recorder.Frame(Recorder::kSaveEveryMs + 1);
  rig.recorder.Frame(Recorder::kSaveEveryMs + 2);
  const auto said = std::count_if(rig.log.begin(), rig.log.end(), [&](const std::string& l) {
    return l.rfind("could not save " + rig.file + ": error ", 0) == 0;
  });
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(rig.recorder.Recording());

  std::filesystem::create_directory(folder);
  rig.recorder.Apply({ControlVerb::SetBase, 1, 6});
  EXPECT_EQ(rig.recorder.Stop(), "");
  EXPECT_EQ(rig.Saved().Events.size(), 2u);
}

// A real process killed mid-recording: POSIX only (fork and SIGKILL).
#ifndef _WIN32
TEST(Recorder, AKilledRecordingLeavesItsLastCompleteSave) {
  testing::TempDir dir;
  const std::string file = (dir.path() / "sceneseq0.live.txt").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Records without end, saving after every fourth action.
    RecorderRig rig(file);
    uint32_t ticks = 0;
    rig.recorder.Start(ticks);
    for (int n = 0;; ++n) {
      rig.runningMs = uint32_t(n);
      rig.recorder.Apply({ControlVerb::SetBase, n % 90, double(n % 10)});
      ticks += Recorder::kSaveEveryMs / 4;
      rig.recorder.Frame(ticks);
    }
  }
  // Killed once a few saves are on the disk, most likely in the middle of one.
  for (int wait = 0; wait < 500; ++wait) {
    std::error_code e;
    if (std::filesystem::exists(file, e) && std::filesystem::file_size(file, e) > 20000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Recording r;
  ASSERT_EQ(ReadRecordingFile(file, testing::NumberedBorders(), r), 0);
  EXPECT_GT(r.Events.size(), 0u);
  EXPECT_EQ(r.Events.size() % 4, 0u) << "a save holds the actions up to its frame";
  for (size_t i = 0; i < r.Events.size(); ++i) EXPECT_EQ(r.Events[i].Ms, i);
}
#endif

TEST(RecordingTakes, ASecondRecordingIsANewTakeAndTheNewestPlays) {
  testing::TempDir dir;
  const std::string folder = (dir.path() / "data").string();
  std::filesystem::create_directories(folder);
  EXPECT_EQ(ChosenTakeFile(0, std::nullopt, folder), std::nullopt);
  const std::string first = NewTakeFile(0, folder);
  EXPECT_EQ(first, folder + "/sceneseq0.live.txt");
  dir.Write("data/sceneseq0.live.txt", "take 1");
  const std::string second = NewTakeFile(0, folder);
  EXPECT_EQ(second, folder + "/sceneseq0.live.2.txt");
  dir.Write("data/sceneseq0.live.2.txt", "take 2");
  EXPECT_EQ(NewTakeFile(0, folder), folder + "/sceneseq0.live.3.txt");
  EXPECT_EQ(NewTakeFile(1, folder), folder + "/sceneseq1.live.txt");  // each sequence its own
  EXPECT_EQ(ChosenTakeFile(0, std::nullopt, folder), second);
  EXPECT_EQ(ChosenTakeFile(0, 1, folder), first);
  EXPECT_EQ(ChosenTakeFile(0, 5, folder), std::nullopt);
  EXPECT_EQ(ChosenTakeFile(0, 0, folder), std::nullopt);
  // A take deleted by hand: the gap is filled, nothing is written over.
  std::filesystem::remove(first);
  EXPECT_EQ(ChosenTakeFile(0, std::nullopt, folder), std::nullopt);
  EXPECT_EQ(NewTakeFile(0, folder), first);
}

}  // namespace
}  // namespace rv3
