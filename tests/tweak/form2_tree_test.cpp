// The tweak window's creation, tree and editor, driven as the user would.
#include <gtest/gtest.h>

#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

using CreateTest = TweakTest;

// With TweakMode off, Create neither shows the window nor fills the tree and the preset list.
TEST_F(CreateTest, OutsideTweakModeTheWindowStaysClosedAndEmpty) {
  form1.Show.TweakMode = false;
  Create();
  EXPECT_FALSE(form2.Visible);
  EXPECT_EQ(form2.TreeView1.Count(), 0);
  EXPECT_TRUE(form2.PresetList.Items.empty());
}

// The expectations rest on the fixture's show: four textures, three presets and a length of 60000
// ms.
TEST_F(CreateTest, ShowsCaptionPathInfoPresetsAndFormulas) {
  Create();
  EXPECT_TRUE(form2.Visible);
  EXPECT_EQ(form2.Caption, "[ tweak control ] v1.00.5b");
  EXPECT_EQ(form2.ScenePresetPath.Text, "/home/author/show/data/");
  EXPECT_EQ(form2.ScenePresetFile.Text, "scene0.txt");
  // Each upper bound is its count minus one: 4 textures give 0..3 and 3 presets give 0..2.
  EXPECT_EQ(form2.info.Caption,
            "textures[0..3], \rscene1presets[0..2], \rscene1presetsSq[0..0] \rTotalLength: 60000ms");
  EXPECT_EQ(form2.PresetList.Items, (std::vector<std::string>{"scene0", "scene1", "scene2"}));
  EXPECT_EQ(form2.PresetList.ItemIndex, 0);
  EXPECT_EQ(form1.Show.ScenePreset[3].BaseVal, 1.0f);  // preset 0 is the working preset
  ASSERT_EQ(form2.OscFormular.Items.size(), 7u);
  EXPECT_EQ(form2.OscFormular.Items[0], "0: static value");
  EXPECT_EQ(form2.OscFormular.Items[6], "6: (cos(time*x)*y/2)+y/2");
  EXPECT_EQ(form2.OscFormular.ItemIndex, 0);
  // The time slider's range is the show's total length.
  EXPECT_EQ(form2.TimeScale.Max, 60000);
  EXPECT_EQ(form2.TimeScale.Position, 1);
  EXPECT_EQ(form2.TimeReset.Caption, "reset: 0ms");
  EXPECT_EQ(form2.Button1.Caption, "rand");
  EXPECT_FALSE(form2.Timer1.Enabled);
  EXPECT_TRUE(form2.SkipLowFps.Checked);
  EXPECT_FALSE(form2.RandOsc.Checked);
  EXPECT_TRUE(form2.Scene1PresetRefresh.Checked);
  // Nothing is selected and the editor is off.
  EXPECT_EQ(form2.TreeView1.Selected(), -1);
  EXPECT_FALSE(form2.GroupBox1.Enabled);
  EXPECT_FALSE(form2.BaseVal.Enabled);
  EXPECT_EQ(form2.BaseVal.Text, "no value");
  EXPECT_EQ(form2.Osc1.Text, "0");
}

// With zero counts the upper bounds become 0 - 1 = -1, and because no preset is copied in, the
// working preset keeps the value set before Create.
TEST_F(CreateTest, EmptyCountsShowMinusOneAndNoPresetKeepsTheDefaultPreset) {
  form1.Show.ScenePresets.clear();
  form1.Show.PresetCount = 0;
  form1.Show.TextureCount = 0;
  form1.Show.ScenePreset[5].BaseVal = 4.25f;  // the default working preset
  form1.Show.ScenePreset[5].Label = "sing size";
  Create();
  EXPECT_EQ(form2.info.Caption,
            "textures[0..-1], \rscene1presets[0..-1], \rscene1presetsSq[0..0] \rTotalLength: 60000ms");
  EXPECT_TRUE(form2.PresetList.Items.empty());
  EXPECT_EQ(form2.PresetList.ItemIndex, -1);
  // The base value 4.25 is shown with four decimals and a decimal comma.
  EXPECT_EQ(NodeText(5), "005 sing size[4,2500]");
}

// Categories appear in the order of their first parameter; the random-category list mirrors them,
// and CategoryHigh is the last index of the six.
TEST_F(CreateTest, TreeGroupsByCategoryInOrderOfFirstUse) {
  Create();
  std::vector<std::string> categories;
  for (int n : form2.TreeView1.TopLevel()) categories.push_back(form2.TreeView1.Node(n).Text);
  EXPECT_EQ(categories, (std::vector<std::string>{"colour", "shape", "switches", "copies", "misc", "extra"}));
  EXPECT_EQ(form2.RandCategories.Items, categories);
  EXPECT_EQ(form2.CategoryHigh, 5);
  const auto& colour = form2.TreeView1.Node(CategoryNode("colour"));
  ASSERT_EQ(colour.Children.size(), 4u);
  // Children are ordered by parameter index, so parameter 50 comes last among colour's four.
  EXPECT_EQ(form2.TreeView1.Node(colour.Children[3]).Text, "050 byte late colour[1,0000]");
  EXPECT_EQ(form2.TreeView1.Node(colour.Children[0]).Text, "000 byte clear red[1,0000]");
  EXPECT_FALSE(colour.Expanded);
  int total = 0;
  for (int n : form2.TreeView1.TopLevel()) total += form2.TreeView1.Node(n).Children.size();
  EXPECT_EQ(total, 94);
}

using EditTest = TweakTest;

// A typed text, the text the box shows afterwards and the value stored in the preset.
struct TypedCase {
  int param;
  std::string typed;
  std::string shown;
  float stored;
};

TEST_F(EditTest, TypedBaseValuesAreRoundedClampedOrTakenByTag) {
  // For parameter 9, clamping to the upper border 5 first and then to the lower border 10 gives 10
  // for any input: 7 becomes 5, then 10.
  const TypedCase cases[] = {
      {0, "300", "255", 255},      // byte above its upper border
      {0, "-5", "0", 0},           // byte below its lower border
      {0, "17", "17", 17},         //
      {9, "7", "10", 10},          // borders 10 and 5: the lower clamp comes last
      {9, "-100", "10", 10},       //
      {7, "1,0", "0", 0},          // only the exact text "1" switches on
      {7, "1", "1", 1},            //
      {7, "0", "0", 0},            //
      {10, "2500", "2000", 2000},  // word
      {5, "7,25", "7,25", 7.25f},  // sing: taken unchanged, not clamped
  };
  Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Select(c.param);
    form2.UserEditText(form2.BaseVal, c.typed);
    EXPECT_EQ(form2.BaseVal.Text, c.shown);
    EXPECT_EQ(Param(c.param).BaseVal, c.stored);
  }
  // Clamping shows no message box.
  EXPECT_TRUE(tweakHost.messages.empty());
}

TEST_F(EditTest, TextThatIsNoNumberIsRefusedBesideTheBoxAndChangesNothing) {
  Create();
  Select(5);
  form2.UserChooseFormula(1);  // the oscillator's boxes take text only with a formula
  form2.UserEditText(form2.BaseVal, "2");
  // A refused text must add no undo step, which this count checks.
  const std::size_t steps = form2.History().UndoDepth();
  for (TEdit* box : {&form2.BaseVal, &form2.Osc1}) {
    for (std::string typed : {"", "abc", "-", ",", "1.2.3", "0x10"}) {
      SCOPED_TRACE(typed);
      form2.UserEditText(*box, typed);
      EXPECT_EQ(box->Text, typed);  // the author's typing stays in the box
      // The error is shown beside the box; no message box appears, as the check after the loop
      // confirms.
      EXPECT_FALSE(box->Problem.empty());
      EXPECT_EQ(Param(5).BaseVal, 2.0f);
      EXPECT_EQ(Param(5).Osc1, 0.0f);
      EXPECT_EQ(form2.History().UndoDepth(), steps);
    }
  }
  EXPECT_TRUE(tweakHost.messages.empty());

  form2.UserEditText(form2.BaseVal, "3");  // a number mends the box
  EXPECT_TRUE(form2.BaseVal.Problem.empty());
  EXPECT_EQ(Param(5).BaseVal, 3.0f);
}

TEST_F(EditTest, TypedNumbersTakeADecimalCommaOrPoint) {
  Create();
  Select(5);
  form2.UserChooseFormula(1);
  for (std::string typed : {"0.0002", "0,0002", " 2E-4 "}) {
    SCOPED_TRACE(typed);
    // Osc1 is first set to 1, so each turn's edit is a real change and cannot pass by leaving an
    // earlier 0.0002 in place.
    form2.UserEditText(form2.Osc1, "1");
    form2.UserEditText(form2.Osc1, typed);
    EXPECT_EQ(Param(5).Osc1, 0.0002f);
    EXPECT_TRUE(form2.Osc1.Problem.empty());
  }
  form2.UserEditText(form2.Osc2, "1.5");
  EXPECT_EQ(Param(5).Osc2, 1.5f);
  form2.UserEditText(form2.BaseVal, "2.25");
  EXPECT_EQ(Param(5).BaseVal, 2.25f);
  Select(10);
  form2.UserEditText(form2.BaseVal, "1E3");  // a whole number, however typed
  EXPECT_EQ(Param(10).BaseVal, 1000.0f);
}

TEST_F(EditTest, ByteOrWordTextThatIsNoWholeNumberIsRefusedBesideTheBox) {
  Create();
  // Param 10 is a word and the others test a byte; "1E-1" is 0.1, so it is not a whole number.
  for (std::string typed : {"1,5", "1.5", "99999999999", "1E-1"}) {
    SCOPED_TRACE(typed);
    Select(typed == "1E-1" ? 10 : 0);
    form2.UserEditText(form2.BaseVal, typed);
    EXPECT_FALSE(form2.BaseVal.Problem.empty());
  }
  EXPECT_TRUE(tweakHost.messages.empty());
  EXPECT_EQ(Param(0).BaseVal, 1.0f);
  EXPECT_EQ(Param(10).BaseVal, 1.0f);
  // A refused value leaves the program running.
  EXPECT_FALSE(form1.ShutdownDone);
}

TEST_F(EditTest, SelectingShowsValuesByTagAndTheNodeFollowsEdits) {
  Create();
  // The values are set in the preset after Create, so only the selection formats them.
  form1.Show.ScenePreset[10].BaseVal = 1234;
  form1.Show.ScenePreset[4].BaseVal = -2.123456f;
  Select(10);
  EXPECT_EQ(form2.BaseVal.Text, "1234");
  EXPECT_EQ(Param(10).BaseVal, 1234.0f);
  EXPECT_TRUE(form2.GroupBox1.Enabled);
  EXPECT_TRUE(form2.BaseVal.Enabled);
  Select(4);
  EXPECT_EQ(form2.BaseVal.Text, "-2,1230");  // 4 significant digits
  EXPECT_EQ(Param(4).BaseVal, -2.123f);      // the shown value is stored back
  EXPECT_EQ(NodeText(4), "004 sing shape p1[-2,1230]");
  form2.UserEditText(form2.BaseVal, "3,5");
  EXPECT_EQ(NodeText(4), "004 sing shape p1[3,5000]");
  form2.UserSelectNode(CategoryNode("shape"));
  EXPECT_FALSE(form2.GroupBox1.Enabled);
  EXPECT_FALSE(form2.BaseVal.Enabled);
}

// The step is 1 and is refused when it would cross a border: 4.5 + 1 = 5.5 exceeds 5, while 3.9 +
// 1 = 4.9 is taken.
TEST_F(EditTest, AddAndSubStepWithinTheBorders) {
  Create();
  Select(5);  // sing, borders 0..5
  form2.UserEditText(form2.BaseVal, "4,5");
  form2.UserClick(form2.BaseValUp);
  // A refused step leaves the typed text unformatted; a taken step reformats it, as "4,9000" below
  // shows.
  EXPECT_EQ(form2.BaseVal.Text, "4,5");  // 5,5 would be above the border
  EXPECT_EQ(Param(5).BaseVal, 4.5f);
  form2.UserEditText(form2.BaseVal, "3,9");
  form2.UserClick(form2.BaseValUp);
  EXPECT_EQ(form2.BaseVal.Text, "4,9000");
  EXPECT_EQ(Param(5).BaseVal, 4.9f);
  form2.UserClick(form2.BaseValDown);
  form2.UserClick(form2.BaseValDown);
  EXPECT_EQ(form2.BaseVal.Text, "2,9000");
  // For a bool the steps saturate at 1 and 0.
  Select(7);  // bool
  form2.UserClick(form2.BaseValUp);
  EXPECT_EQ(Param(7).BaseVal, 1.0f);
  form2.UserClick(form2.BaseValUp);
  EXPECT_EQ(Param(7).BaseVal, 1.0f);
  form2.UserClick(form2.BaseValDown);
  form2.UserClick(form2.BaseValDown);
  EXPECT_EQ(form2.BaseVal.Text, "0");
  EXPECT_EQ(Param(7).BaseVal, 0.0f);
  EXPECT_TRUE(tweakHost.messages.empty());
}

// Unlike typing, which marks the box, a step over non-numeric text raises a message box and leaves
// the value unchanged.
TEST_F(EditTest, AddWithTextThatIsNotANumberIsReported) {
  Create();
  Select(5);
  form2.UserEditText(form2.BaseVal, "abc");
  form2.UserClick(form2.BaseValUp);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], "'abc' is not a valid floating point value");
  EXPECT_EQ(Param(5).BaseVal, 1.0f);
}

TEST_F(EditTest, AddAndSubDoNothingWhileTheEditorIsOff) {
  Create();
  Select(5);
  // Collapsing turns the editor off, so the step that follows is ignored.
  form2.UserClick(form2.collapsall);
  form2.UserClick(form2.BaseValUp);
  EXPECT_EQ(Param(5).BaseVal, 1.0f);
}

TEST_F(EditTest, FormulaZeroShowsZeroesAndStoresThemOnSelection) {
  Create();
  form1.Show.ScenePreset[4].OscForm = 1;
  form1.Show.ScenePreset[4].Osc1 = 0.0123456f;
  form1.Show.ScenePreset[4].Osc2 = 3;
  form1.Show.ScenePreset[6].OscForm = 0;
  form1.Show.ScenePreset[6].Osc1 = 2;
  // The four-decimal rounding of 0.0123456 is stored back; parameter 6 with formula 0 has its Osc1
  // zeroed and its box disabled.
  Select(4);
  EXPECT_EQ(form2.OscFormular.ItemIndex, 1);
  EXPECT_EQ(form2.Osc1.Text, "0,0123");
  EXPECT_EQ(Param(4).Osc1, 0.0123f);  // the shown value is stored back
  EXPECT_TRUE(form2.Osc1.Enabled);
  Select(6);
  EXPECT_EQ(form2.Osc1.Text, "0");
  EXPECT_EQ(Param(6).Osc1, 0.0f);
  EXPECT_FALSE(form2.Osc1.Enabled);
  EXPECT_EQ(form2.OscFormular.ItemIndex, 0);
}

TEST_F(EditTest, ChoosingAFormulaStoresItWithTheShownOscillatorValues) {
  Create();
  Select(6);
  form2.UserChooseFormula(3);
  EXPECT_EQ(Param(6).OscForm, 3);
  EXPECT_TRUE(form2.Osc1.Enabled);
  form2.UserEditText(form2.Osc1, "0,002");
  form2.UserEditText(form2.Osc2, "-4,5");
  EXPECT_EQ(Param(6).Osc1, 0.002f);
  EXPECT_EQ(Param(6).Osc2, -4.5f);
  EXPECT_EQ(NodeText(6), "006 sing shape p3[1,0000]");  // shows only the base value
  // Going back to formula 0 keeps the stored values; only a selection zeroes them.
  form2.UserChooseFormula(0);
  EXPECT_EQ(Param(6).OscForm, 0);
  EXPECT_FALSE(form2.Osc1.Enabled);
  EXPECT_EQ(Param(6).Osc1, 0.002f);  // the values stay
}

TEST_F(EditTest, FormulaWithABadOscillatorTextIsStoredAndTheErrorShown) {
  Create();
  Select(6);
  form2.UserChooseFormula(2);
  form2.UserEditText(form2.Osc1, "fast");
  // The bad text stays in the box, the formula is still stored, and the error comes as a message
  // box.
  form2.UserChooseFormula(5);
  EXPECT_EQ(Param(6).OscForm, 5);
  ASSERT_EQ(tweakHost.messages.size(), 1u);
  EXPECT_EQ(tweakHost.messages[0], "'fast' is not a valid floating point value");
}

TEST_F(EditTest, CollapsingKeepsTheOscillatorsOfTheSelectedParameter) {
  Create();
  Select(6);
  form2.UserChooseFormula(1);
  form2.UserEditText(form2.Osc1, "0,5");
  form2.UserEditText(form2.Osc2, "2");
  // Each turn expands and reselects node 6, since the previous button took the editor away; the
  // preset keeps the values while the box resets to "0".
  for (TButton* button : {&form2.collapsall, &form2.inversall}) {
    form2.UserClick(form2.extendall);
    form2.UserSelectNode(NodeOf(6));
    form2.UserClick(*button);
    EXPECT_EQ(Param(6).OscForm, 1);
    EXPECT_EQ(Param(6).Osc1, 0.5f);
    EXPECT_EQ(Param(6).Osc2, 2.0f);
    EXPECT_EQ(form2.Osc1.Text, "0");
    EXPECT_FALSE(form2.GroupBox1.Enabled);
  }
}

TEST_F(EditTest, TreeButtonsExpandCollapseAndInvert) {
  Create();
  auto expanded = [&] {
    std::vector<bool> flags;
    for (int n : form2.TreeView1.TopLevel()) flags.push_back(form2.TreeView1.Node(n).Expanded);
    return flags;
  };
  form2.UserSetExpanded(CategoryNode("shape"), true);
  // Inverting flips each category: shape, the second, was expanded and collapses, and the others
  // expand.
  form2.UserClick(form2.inversall);
  EXPECT_EQ(expanded(), (std::vector<bool>{true, false, true, true, true, true}));
  form2.UserClick(form2.extendall);
  EXPECT_EQ(expanded(), std::vector<bool>(6, true));
  form2.UserClick(form2.collapsall);
  EXPECT_EQ(expanded(), std::vector<bool>(6, false));
}

TEST_F(EditTest, CategoryNamesThatLookLikeIndicesAreHandledSafely) {
  // "199 far" matches no parameter and stays a category, while "012 early" is taken as parameter
  // 12, so selecting it turns the editor on.
  form1.Show.ParamBorders[60].Category = "199 far";    // no parameter 199: a category
  form1.Show.ParamBorders[61].Category = "012 early";  // taken for parameter 12
  Create();
  form2.UserSelectNode(CategoryNode("199 far"));
  EXPECT_FALSE(form2.GroupBox1.Enabled);
  form2.UserSelectNode(CategoryNode("012 early"));
  EXPECT_TRUE(form2.GroupBox1.Enabled);
  // After a refill, the digit-led category still exists.
  form2.FillParamTree(true, false);
  EXPECT_NE(CategoryNode("199 far"), -1);
}

TEST_F(EditTest, EscapeHidesF10AndEndShutDown) {
  Create();
  // Escape only hides the window; F10 shuts down and requests termination.
  form2.UserKeyDown(kKeyEscape, false);
  EXPECT_FALSE(form2.Visible);
  EXPECT_FALSE(form1.ShutdownDone);
  form2.UserKeyDown(kKeyF10, false);
  EXPECT_TRUE(form1.ShutdownDone);
  EXPECT_TRUE(form1.TerminateRequested);

  // A second window built from another TForm1 shows that Button2 reaches the shutdown through its
  // EngineCommands callback.
  TForm1 other(host);
  other.Show.TweakMode = true;
  TForm2 second(other.Show, other.Clock, other.View, other.Random,
                EngineCommands(other.Show, other, [&other] { other.Shutdown(); }), tweakHost);
  second.FormCreate();
  second.UserClick(second.Button2);
  EXPECT_TRUE(other.ShutdownDone);
}

}  // namespace
}  // namespace rv3::testing
