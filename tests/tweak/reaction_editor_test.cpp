// The reaction box without a window: a reaction added, changed and removed
// for the selected parameter of the preset the working preset came from,
// each change one undo step saved at once in the side file, typing in one
// box joining one step, refused values changing nothing, undo and redo
// saving what they put back, a failed save said without losing the change.
#include "tweak/reaction_editor.h"

#include <gmock/gmock.h>

#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReactionEditorTest : public TweakTest {
 protected:
  ReactionEditorTest() {
    Create();
    form2.Reactions = &reactions;
    form2.ReactionsRestored = [this] { EXPECT_EQ(editor.SaveChanged(), ""); };
    editor.FileSaved = [this](const std::string& file) { saved.push_back(file); };
    form1.View.WorkingPresetSource = 1;
  }
  // The side file of preset n as read back from the disk.
  std::vector<Reaction> OnDisk(int n) {
    std::vector<Reaction> read;
    EXPECT_EQ(ReadReactionsFile(ReactionsFileName(n, "data"), form1.Show.ParamBorders, read), 0);
    return read;
  }

  TempDir dir{true};
  ShowReactions reactions;
  ReactionEditor editor{form2, reactions, "data"};
  std::vector<std::string> saved;
};

TEST_F(ReactionEditorTest, EachChangeIsOneUndoStepSavedAtOnce) {
  std::filesystem::create_directory("data");
  const Reaction added{0, ReactionSource::Bass, 63.75f, kNewReactionAttackMs, kNewReactionReleaseMs};
  ASSERT_EQ(editor.Add(0), "");  // a quarter of 0 to 255
  EXPECT_THAT(reactions.Reactions(1), ElementsAre(added));
  EXPECT_THAT(reactions.Reactions(0), IsEmpty());
  EXPECT_THAT(OnDisk(1), ElementsAre(added));
  EXPECT_THAT(saved, ElementsAre("data/scene1.react.txt"));

  ASSERT_EQ(editor.SetSource(0, ReactionSource::HighOnset), "");
  ASSERT_EQ(editor.SetAmount(0, 10.0f), "");
  ASSERT_EQ(editor.SetAmount(0, 100.0f), "");  // typing on in the same box
  ASSERT_EQ(editor.SetRelease(0, 300.0f), "");
  const Reaction changed{0, ReactionSource::HighOnset, 100.0f, kNewReactionAttackMs, 300.0f};
  EXPECT_THAT(OnDisk(1), ElementsAre(changed));
  EXPECT_EQ(form2.History().UndoDepth(), 4u);

  form2.Undo();  // the release
  EXPECT_EQ(reactions.Reactions(1)[0].ReleaseMs, kNewReactionReleaseMs);
  form2.Undo();  // both amounts at once
  EXPECT_EQ(reactions.Reactions(1)[0].Amount, added.Amount);
  EXPECT_THAT(OnDisk(1), ElementsAre(reactions.Reactions(1)[0]));
  form2.Undo();
  form2.Undo();
  EXPECT_THAT(reactions.Reactions(1), IsEmpty());
  EXPECT_THAT(OnDisk(1), IsEmpty());
  form2.Redo();
  EXPECT_THAT(OnDisk(1), ElementsAre(added));

  ASSERT_EQ(editor.Remove(0), "");
  EXPECT_FALSE(reactions.Any());
  EXPECT_THAT(OnDisk(1), IsEmpty());
}

TEST_F(ReactionEditorTest, TheBoxShowsOnlyTheSelectedParametersReactionsOfItsPreset) {
  std::filesystem::create_directory("data");
  ASSERT_EQ(editor.Add(3), "");
  ASSERT_EQ(editor.Add(0), "");
  ASSERT_EQ(editor.Add(3), "");
  EXPECT_THAT(editor.ReactionsOf(3), ElementsAre(0, 2));
  EXPECT_THAT(editor.ReactionsOf(0), ElementsAre(1));
  form1.View.WorkingPresetSource = 2;  // another preset loaded
  EXPECT_THAT(editor.ReactionsOf(3), IsEmpty());
}

TEST_F(ReactionEditorTest, RefusedValuesChangeNothing) {
  std::filesystem::create_directory("data");
  ASSERT_EQ(editor.Add(0), "");
  const std::vector<Reaction> before = reactions.Reactions(1);
  const size_t steps = form2.History().UndoDepth();
  EXPECT_EQ(editor.SetAttack(0, -1.0f), "the attack is not a time from 0 to 60000 ms");
  EXPECT_EQ(editor.SetRelease(0, 60001.0f), "the release is not a time from 0 to 60000 ms");
  EXPECT_EQ(editor.SetAmount(0, std::nanf("")), "the amount is not a number");
  EXPECT_EQ(reactions.Reactions(1), before);
  EXPECT_EQ(form2.History().UndoDepth(), steps);
  EXPECT_THAT(saved, ElementsAre("data/scene1.react.txt"));
}

TEST_F(ReactionEditorTest, AFailedSaveIsSaidAndTheChangeStays) {
  // No data folder: the side file cannot be written.
  const std::string failed = editor.Add(0);
  EXPECT_THAT(failed, ::testing::StartsWith("the reactions could not be saved in data/scene1.react.txt: "));
  EXPECT_EQ(reactions.Reactions(1).size(), 1u);
  EXPECT_THAT(saved, IsEmpty());
}

}  // namespace
}  // namespace rv3::testing
