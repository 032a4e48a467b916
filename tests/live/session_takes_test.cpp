// The session's answer to a second recording of a sequence, through the
// recorder: which file each answer writes (a new take, the take that plays
// written over, or added to), what is on the disk before the recording's
// first save (a take written over stays whole until then), what a cancel
// leaves, and that the take written plays at the recording's start what was
// drawn, a parameter changed between the takes included.
#include "live/session_takes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "live/recorder.h"
#include "performance/recording_play.h"
#include "performance/recording_takes.h"
#include "scene/text_lines.h"
#include "support/fake_live_control.h"
#include "support/scene_data.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

constexpr uint32_t kEarlierMs = 500;  // each earlier take sets parameter 2 then
constexpr uint32_t kStartMs = 1000;   // the new recording starts
constexpr uint32_t kKnobMs = 1500;    // and turns parameter 4

struct TakesRig {
  TakesRig() {
    std::filesystem::create_directories(folder);
    for (int p = 0; p < kParamCount; ++p) drawn[size_t(p)].BaseVal = float(p);
  }

  RecorderHooks Hooks() {
    RecorderHooks hooks;
    hooks.RunningMs = [this] { return runningMs; };
    hooks.Snapshot = [this] {
      RecordingSnapshot s;
      s.Ms = runningMs;
      s.Preset = drawn;
      return s;
    };
    hooks.NewFile = [] { return std::string("not/this/one.txt"); };
    hooks.Plan = [this](const RecordingSnapshot& d) { return takes.Plan(d, 0, presets, borders); };
    return hooks;
  }

  // Take `take` as an earlier recording left it: parameter 2 set to 2 + take.
  void WriteEarlier(int take) {
    Recording r;
    r.Snapshot.Preset = drawn;
    RecordedEvent e;
    e.Ms = kEarlierMs;
    e.Action = {ControlVerb::SetBase, 2, 2.0 + take};
    r.Events.push_back(e);
    ASSERT_EQ(WriteRecordingFile(File(take), r, borders), 0);
  }

  std::string File(int take) const { return RecordingFileName(0, take, folder); }
  std::string Text(int take) const {
    std::string text;
    return ReadTextFile(File(take), text) == 0 ? text : "";
  }
  Recording Read(int take) const {
    Recording r;
    EXPECT_EQ(ReadRecordingFile(File(take), borders, r), 0);
    return r;
  }
  double BaseAt(int take, double ms, int parameter) const {
    return RecordedStateAt(Read(take), ms, presets, borders).Preset[size_t(parameter)].BaseVal;
  }

  testing::TempDir dir;
  std::string folder = (dir.path() / "data").string();
  TScene1ParamBorders borders = testing::NumberedBorders();
  std::vector<TScene1ParamIArray> presets;
  testing::FakeLiveControl inner;
  TScene1ParamIArray drawn{};
  uint32_t runningMs = 0;
  SessionTakes takes{0, folder};
  Recorder recorder{inner, borders, Hooks()};
};

struct AnswerCase {
  const char* name;
  int earlier;                       // takes on the disk before
  std::optional<int> chosen;         // the take picked to play; none: the newest
  std::optional<SecondTake> answer;  // none: cancelled
  int written;                       // the take the recording goes to; 0: none starts
  bool keepsEarlierEvent;            // the written take still plays the earlier take's event
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SecondRecording : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SecondRecording, WritesTheFileItsAnswerSaysAndPlaysWhatWasDrawn) {
  const AnswerCase& c = GetParam();
  TakesRig rig;
  for (int take = 1; take <= c.earlier; ++take) rig.WriteEarlier(take);
  std::vector<std::string> before;
  for (int take = 1; take <= 3; ++take) before.push_back(rig.Text(take));
  // Every take but the one written is as it was.
  const auto othersAsBefore = [&] {
    for (int take = 1; take <= 3; ++take) {
      if (take == c.written) continue;
      EXPECT_EQ(rig.Text(take), before[size_t(take - 1)]) << take;
    }
  };
  rig.takes.Play(c.chosen);
  EXPECT_EQ(rig.takes.Asks(), c.earlier > 0);

  ASSERT_EQ(rig.takes.Answer(c.answer), c.written != 0);
  if (c.written == 0) return othersAsBefore();
  // A parameter changed since the earlier takes; the recording starts.
  rig.drawn[3].BaseVal = 8;
  rig.runningMs = kStartMs;
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::Record, -1, 1}).Applied);
  EXPECT_EQ(rig.recorder.File(), rig.File(c.written));

  // Before the first save: a take written over is still whole on the disk;
  // any other take written is one that plays from the start.
  const bool replaces = c.written <= c.earlier && c.answer == SecondTake::Replace;
  if (replaces) {
    EXPECT_EQ(rig.Text(c.written), before[size_t(c.written - 1)]);
  } else {
    EXPECT_EQ(rig.BaseAt(c.written, kStartMs, 3), 8);
  }
  othersAsBefore();

  rig.runningMs = kKnobMs;
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::SetBase, 4, 9}).Applied);
  rig.recorder.Frame(Recorder::kSaveEveryMs);  // the first save
  ASSERT_EQ(rig.recorder.Flush(), 0);
  EXPECT_EQ(rig.BaseAt(c.written, kKnobMs, 4), 4) << "the knob shows after its frame";
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::Record, -1, 0}).Applied);

  // At the recording's start the written take plays what was drawn then,
  // and the knob from its time on.
  EXPECT_EQ(rig.BaseAt(c.written, kStartMs, 3), 8);
  EXPECT_EQ(rig.BaseAt(c.written, kStartMs, 2), 2);
  EXPECT_EQ(rig.BaseAt(c.written, kKnobMs + 1, 4), 9);
  // Before it, an added-to take plays the earlier take as it was.
  EXPECT_EQ(rig.BaseAt(c.written, kEarlierMs + 1, 2), c.keepsEarlierEvent ? 2.0 + c.written : 2.0);
  othersAsBefore();
  EXPECT_EQ(rig.takes.Playing(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SecondRecording,
    ::testing::Values(AnswerCase{"FirstRecordingKeepBoth", 0, std::nullopt, SecondTake::KeepBoth, 1, false},
                      AnswerCase{"FirstRecordingReplace", 0, std::nullopt, SecondTake::Replace, 1, false},
                      AnswerCase{"FirstRecordingAddTo", 0, std::nullopt, SecondTake::AddTo, 1, false},
                      AnswerCase{"FirstRecordingCancel", 0, std::nullopt, std::nullopt, 0, false},
                      AnswerCase{"KeepBoth", 1, std::nullopt, SecondTake::KeepBoth, 2, false},
                      AnswerCase{"KeepBothWithAnOlderTakeChosen", 2, 1, SecondTake::KeepBoth, 3, false},
                      AnswerCase{"Replace", 1, std::nullopt, SecondTake::Replace, 1, false},
                      AnswerCase{"ReplaceTheChosenOlderTake", 2, 1, SecondTake::Replace, 1, false},
                      AnswerCase{"ReplaceTheNewestWhenTheChosenIsGone", 2, 3, SecondTake::Replace, 2, false},
                      AnswerCase{"AddTo", 1, std::nullopt, SecondTake::AddTo, 1, true},
                      AnswerCase{"AddToTheChosenOlderTake", 2, 1, SecondTake::AddTo, 1, true},
                      AnswerCase{"Cancel", 1, std::nullopt, std::nullopt, 0, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(TakeAnswers, OscAndMidiGoAsTheWindowLastAnsweredAndACancelKeepsTheAnswer) {
  TakesRig rig;
  rig.WriteEarlier(1);
  EXPECT_EQ(rig.takes.Second(), SecondTake::KeepBoth);
  ASSERT_TRUE(rig.takes.Answer(SecondTake::AddTo));
  ASSERT_FALSE(rig.takes.Answer(std::nullopt));
  EXPECT_EQ(rig.takes.Second(), SecondTake::AddTo);
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::Record, -1, 1}).Applied);
  EXPECT_EQ(rig.recorder.File(), rig.File(1));
  ASSERT_TRUE(rig.recorder.Apply({ControlVerb::Record, -1, 0}).Applied);
}

TEST(TakeAnswers, ATakeThatDoesNotReadIsNotAddedToAndStaysAsItWas) {
  TakesRig rig;
  rig.WriteEarlier(1);
  const std::string broken = rig.Text(1) + "100 explode\r\n";
  rig.dir.Write("data/sceneseq0.live.txt", broken);
  rig.takes.Answer(SecondTake::AddTo);
  const ControlOutcome outcome = rig.recorder.Apply({ControlVerb::Record, -1, 1});
  EXPECT_FALSE(outcome.Applied);
  EXPECT_NE(outcome.Refusal.find("'100 explode' is not an event"), std::string::npos) << outcome.Refusal;
  EXPECT_FALSE(rig.recorder.Recording());
  EXPECT_EQ(rig.Text(1), broken);
}

}  // namespace
}  // namespace rv3
