// Undo and redo of the working preset: every kind of change is one step,
// typing in one box is one step, a piece its owner keeps takes its place
// among them, and the history is bounded.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

class HistoryTest : public TweakTest {
 protected:
  HistoryTest() { Create(); }
  void Undo() { form2.UserKeyDown(kKeyZ, true); }
  void Redo() { form2.UserKeyDown(kKeyY, true); }
};

TEST_F(HistoryTest, EveryKindOfChangeIsOneStepThatUndoesAndRedoes) {
  const TScene1ParamIArray start = form1.Show.ScenePreset;
  std::vector<TScene1ParamIArray> states{start};
  auto step = [&](const std::function<void()>& change) {
    change();
    ASSERT_FALSE(SamePreset(form1.Show.ScenePreset, states.back()));
    states.push_back(form1.Show.ScenePreset);
  };
  step([&] {
    Select(5);
    form2.UserEditText(form2.BaseVal, "2,5");
  });
  step([&] { form2.UserClick(form2.BaseValUp); });
  step([&] { form2.UserChooseFormula(2); });
  step([&] {
    form2.UserClick(form2.AllOptionsOn);
    form2.UserSetPosition(form2.Possibility, 100);
    form2.UserSetPosition(form2.variation, 100);
    form2.UserToggleCheck(form2.SkipLowFps);
    form2.UserClick(form2.Button1);
  });
  step([&] { form2.UserChoosePreset(1); });
  step([&] {
    Select(3);
    form2.UserEditText(form2.BaseVal, "5");
  });
  step([&] { form2.UserClick(form2.Button5); });
  EXPECT_EQ(form2.History().UndoDepth(), 7u);

  for (int k = static_cast<int>(states.size()) - 2; k >= 0; --k) {
    Undo();
    EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, states[k])) << k;
  }
  Undo();  // nothing more to undo
  EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, start));
  for (size_t k = 1; k < states.size(); ++k) {
    Redo();
    EXPECT_TRUE(SamePreset(form1.Show.ScenePreset, states[k])) << k;
  }
}

TEST_F(HistoryTest, UndoRefreshesTheTreeAndTheEditorWithoutNewChanges) {
  Select(4);
  form2.UserEditText(form2.BaseVal, "-3,25");
  EXPECT_EQ(NodeText(4), "004 sing shape p1[-3,2500]");
  Undo();
  EXPECT_EQ(Param(4).BaseVal, -9.0f);
  EXPECT_EQ(NodeText(4), "004 sing shape p1[-9,0000]");
  EXPECT_EQ(form2.BaseVal.Text, "-9,0000");
  EXPECT_EQ(form2.History().UndoDepth(), 0u);
  EXPECT_EQ(form2.History().RedoDepth(), 1u);
}

TEST_F(HistoryTest, TypingInOneBoxIsOneStep) {
  Select(6);
  for (std::string typed : {"4", "42", "42,", "42,5"}) form2.UserEditText(form2.BaseVal, typed);
  EXPECT_EQ(Param(6).BaseVal, 42.5f);
  EXPECT_EQ(form2.History().UndoDepth(), 1u);
  // Another box, or the same box after another action, starts a new step.
  form2.UserChooseFormula(1);
  form2.UserEditText(form2.Osc1, "0,1");
  form2.UserEditText(form2.Osc1, "0,12");
  form2.UserClick(form2.extendall);
  form2.UserEditText(form2.Osc1, "0,125");
  EXPECT_EQ(form2.History().UndoDepth(), 4u);
  Undo();
  EXPECT_EQ(Param(6).Osc1, 0.12f);
  Undo();
  EXPECT_EQ(Param(6).Osc1, 0.001f * 0);  // what the box showed when formula 1 was chosen
  Undo();
  Undo();
  EXPECT_EQ(Param(6).BaseVal, 1.0f);
}

// A value its owner keeps, swapped in and out by its history steps.
struct OwnedValue {
  int now = 0;
  struct Step : HistoryPiece {
    Step(OwnedValue& owner, int before) : owner(owner), held(before) {}
    void Swap() override { std::swap(owner.now, held); }
    OwnedValue& owner;
    int held;
  };
};

TEST_F(HistoryTest, AnOwnersPieceTakesItsPlaceAmongThePresetsSteps) {
  OwnedValue owned;
  Select(6);
  form2.UserEditText(form2.BaseVal, "5");
  owned.now = 1;
  form2.RecordPieceChange(std::make_shared<OwnedValue::Step>(owned, 0));
  form2.UserEditText(form2.BaseVal, "7");  // the same box, yet a step of its own after the piece
  EXPECT_EQ(form2.History().UndoDepth(), 3u);
  Undo();
  EXPECT_EQ(Param(6).BaseVal, 5);
  EXPECT_EQ(owned.now, 1);
  Undo();
  EXPECT_EQ(owned.now, 0);
  EXPECT_EQ(Param(6).BaseVal, 5);
  Redo();
  EXPECT_EQ(owned.now, 1);
  Redo();
  EXPECT_EQ(Param(6).BaseVal, 7);
}

TEST_F(HistoryTest, ANewChangeDropsTheRedoStepsAndTheHistoryIsBounded) {
  Select(6);
  form2.UserEditText(form2.BaseVal, "5");
  Undo();
  form2.UserClick(form2.BaseValUp);
  EXPECT_EQ(form2.History().RedoDepth(), 0u);
  for (int k = 0; k < 500; ++k) form2.UserClick(k % 2 ? form2.BaseValUp : form2.BaseValDown);
  EXPECT_EQ(form2.History().UndoDepth(), 200u);
}

TEST_F(HistoryTest, PresetHistoryCoalescesOnlyConsecutiveSameKeysAndRestoresEachState) {
  // The states the preset goes through, told apart by parameter 0.
  std::vector<TScene1ParamIArray> s(6);
  for (size_t k = 0; k < s.size(); ++k) s[k][0].BaseVal = float(k);
  const auto at = [&](const TScene1ParamIArray& current) { return current[0].BaseVal; };
  PresetHistory history(3);
  // Typing twice in one box: 0 -> 1 -> 2 is one step.
  history.Record(s[0], "box 1");
  history.Record(s[1], "box 1");
  EXPECT_EQ(history.UndoDepth(), 1u);
  TScene1ParamIArray current = s[2];
  ASSERT_TRUE(history.Undo(current));
  EXPECT_EQ(at(current), 0);
  ASSERT_TRUE(history.Redo(current));
  EXPECT_EQ(at(current), 2);
  // The same box after another action, then two keyless changes: 2 -> 3 ->
  // 4 -> 5, of which the bound keeps three steps; the step to 2 is dropped.
  history.Break();
  history.Record(s[2], "box 1");
  history.Record(s[3], "");
  history.Record(s[4], "");
  current = s[5];
  EXPECT_EQ(history.UndoDepth(), 3u);
  for (float expected : {4, 3, 2}) {
    ASSERT_TRUE(history.Undo(current));
    EXPECT_EQ(at(current), expected);
  }
  EXPECT_FALSE(history.Undo(current));
  EXPECT_EQ(at(current), 2);
  for (float expected : {3, 4, 5}) {
    ASSERT_TRUE(history.Redo(current));
    EXPECT_EQ(at(current), expected);
  }
  EXPECT_FALSE(history.Redo(current));
  EXPECT_EQ(at(current), 5);
}

}  // namespace
}  // namespace rv3::testing
