/*
 * Supplies the parameter borders table and presets shared by the tweak tests, and the fixture's
 * set-up of a tweak-mode Form1 that the header's Form2 reads. The constructor fills Form1's Show
 * from TestBorderRow and PresetFromBorders. Create later runs Form2's FormCreate, and the two tree
 * lookups search Form2's nodes. When nothing matches, a lookup records a gtest failure and returns
 * -1.
 */
#include "tweak/tweak_fixture.h"

namespace rv3::testing {

// Rows 12 to 39 are "misc" and rows 40 and up "extra", except row 50, which is "colour" again. Row
// 9 has its lower border, 10, above its upper one, 5.
TScene1ParamBorder TestBorderRow(int i) {
  switch (i) {
    case 0:
      return {"byte clear red", 0, 255, "colour"};
    case 1:
      return {"byte clear green", 0, 255, "colour"};
    case 2:
      return {"byte clear blue", 0, 255, "colour"};
    case 3:
      return {"byte shape kind", 0, 6, "shape"};
    case 4:
      return {"sing shape p1", -10, 10, "shape"};
    case 5:
      return {"sing size", 0, 5, "shape"};
    case 6:
      return {"sing shape p3", 0, 100, "shape"};
    case 7:
      return {"bool clear target", 0, 1, "switches"};
    case 8:
      return {"bool zenable", 0, 1, "switches"};
    case 9:
      return {"byte upside down", 10, 5, "switches"};
    case 10:
      return {"word copies", 0, 2000, "copies"};
    case 11:
      return {"Sing no tag", 0, 10, "copies"};
    case 50:
      return {"byte late colour", 0, 255, "colour"};
    default:
      return {"sing value " + std::to_string(i), 0, 100, i < 40 ? "misc" : "extra"};
  }
}

// Each parameter's BaseVal is its row's MinVal plus shift, so the three fixture presets sit 1, 2
// and 3 above their lower borders.
TScene1ParamIArray PresetFromBorders(const TScene1ParamBorders& borders, float shift) {
  TScene1ParamIArray preset;
  for (int i = 0; i < kParamCount; ++i) {
    preset[i].Label = borders[i].Label;
    preset[i].BaseVal = borders[i].MinVal + shift;
  }
  return preset;
}

TweakTest::TweakTest() {
  form1.Show.TweakMode = true;
  for (int i = 0; i < kParamCount; ++i) form1.Show.ParamBorders[i] = TestBorderRow(i);
  for (float shift : {1.0f, 2.0f, 3.0f})
    form1.Show.ScenePresets.push_back(PresetFromBorders(form1.Show.ParamBorders, shift));
  // Preset 1's parameter 5, otherwise 0 + 2 = 2, is set to 0.5.
  form1.Show.ScenePresets[1][5].BaseVal = 0.5f;
  form1.Show.PresetCount = 3;
  form1.Show.TextureCount = 4;
  form1.Show.SeqEntryCount = 1;
  form1.Show.DemoLength = 60000;
  // A fixed seed gives the same random numbers on every run.
  form1.Random.seed(1234);
}

int TweakTest::NodeOf(int i) const {
  // Requiring a parent skips top-level nodes, the categories, so only a parameter's own node
  // matches.
  for (int n = 0; n < form2.TreeView1.Count(); ++n)
    if (form2.ParamIndexOf(n) == i && form2.TreeView1.Node(n).Parent >= 0) return n;
  ADD_FAILURE() << "no node for parameter " << i;
  return -1;
}

int TweakTest::CategoryNode(const std::string& text) const {
  for (int n : form2.TreeView1.TopLevel())
    if (form2.TreeView1.Node(n).Text == text) return n;
  ADD_FAILURE() << "no category " << text;
  return -1;
}

}  // namespace rv3::testing
