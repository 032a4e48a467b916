// A tweak-mode Form1 with a small borders table and three presets, and a
// Form2 on a fake host that records its message boxes and answers the file
// dialog as the test says.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/form1.h"
#include "support/fake_host.h"
#include "tweak/engine_commands.h"
#include "tweak/form2.h"

namespace rv3::testing {

// A sequence entry on the show's clock (time factor 1) from `start` to `end` ms.
inline TScene1SeqEntry SeqEntry(uint8_t preset, uint32_t start, uint32_t end) {
  TScene1SeqEntry e;
  e.PresetIndex = preset;
  e.WindowStart = start;
  e.WindowEnd = end;
  e.TimeFactor = 1;
  return e;
}

class FakeTweakHost : public TweakHost {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowOpenDialog(const std::string& title, std::function<void(const std::string&)> picked) override {
    dialogTitles.push_back(title);
    if (dialogAnswer) picked(*dialogAnswer);
  }
  std::string CurrentFolder() override { return currentFolder; }

  std::vector<std::string> messages;
  std::vector<std::string> dialogTitles;
  std::optional<std::string> dialogAnswer;  // empty: the user cancels
  std::string currentFolder = "/home/author/show";
};

// Form1's commands as the program hands them to Form2 (app/engine_tweak.cpp).
inline TweakCommands EngineCommands(TForm1& form) {
  TweakCommands commands = EngineCommands(form.Show, form, [&form] { form.Shutdown(); });
  commands.TimeJumped = [&form](uint32_t runningTime) { form.TweakMusicJumped(runningTime); };
  commands.ViewChanged = [&form] { form.FollowTweakView(); };
  return commands;
}

// Row i of the test borders: label, borders and category. The categories
// come back to "colour" at parameter 50, so the tree must group by name.
inline TScene1ParamBorder TestBorderRow(int i);
inline TScene1ParamIArray PresetFromBorders(const TScene1ParamBorders& borders, float shift);

class TweakTest : public ::testing::Test {
 protected:
  TweakTest();
  // Runs FormCreate of Form2 (Form1's initialisation is already there).
  void Create() { form2.FormCreate(); }
  // The tree node of parameter i.
  int NodeOf(int i) const;
  // The category node with this text.
  int CategoryNode(const std::string& text) const;
  void Select(int i) { form2.UserSelectNode(NodeOf(i)); }
  TScene1ParamInterface& Param(int i) { return form1.Show.ScenePreset[i]; }
  std::string NodeText(int i) const { return form2.TreeView1.Node(NodeOf(i)).Text; }

  FakeHost host;
  FakeTweakHost tweakHost;
  TForm1 form1{host};
  TForm2 form2{form1.Show, form1.Clock, form1.View, form1.Random, EngineCommands(form1), tweakHost};
};

inline TScene1ParamBorder TestBorderRow(int i) {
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

inline TScene1ParamIArray PresetFromBorders(const TScene1ParamBorders& borders, float shift) {
  TScene1ParamIArray preset;
  for (int i = 0; i < kParamCount; ++i) {
    preset[i].Label = borders[i].Label;
    preset[i].BaseVal = borders[i].MinVal + shift;
  }
  return preset;
}

inline TweakTest::TweakTest() {
  form1.Show.TweakMode = true;
  for (int i = 0; i < kParamCount; ++i) form1.Show.ParamBorders[i] = TestBorderRow(i);
  for (float shift : {1.0f, 2.0f, 3.0f})
    form1.Show.ScenePresets.push_back(PresetFromBorders(form1.Show.ParamBorders, shift));
  form1.Show.ScenePresets[1][5].BaseVal = 0.5f;
  form1.Show.PresetCount = 3;
  form1.Show.TextureCount = 4;
  form1.Show.SeqEntryCount = 1;
  form1.Show.DemoLength = 60000;
  form1.Random.seed(1234);
}

inline int TweakTest::NodeOf(int i) const {
  for (int n = 0; n < form2.TreeView1.Count(); ++n)
    if (form2.ParamIndexOf(n) == i && form2.TreeView1.Node(n).Parent >= 0) return n;
  ADD_FAILURE() << "no node for parameter " << i;
  return -1;
}

inline int TweakTest::CategoryNode(const std::string& text) const {
  for (int n : form2.TreeView1.TopLevel())
    if (form2.TreeView1.Node(n).Text == text) return n;
  ADD_FAILURE() << "no category " << text;
  return -1;
}

}  // namespace rv3::testing
