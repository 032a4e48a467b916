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

// Row i of the test borders: label, borders and category. The categories
// come back to "colour" at parameter 50, so the tree must group by name.
TScene1ParamBorder TestBorderRow(int i);
TScene1ParamIArray PresetFromBorders(const TScene1ParamBorders& borders, float shift);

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
  TForm2 form2{form1.Show, form1.Clock, form1.Random,
               EngineCommands(form1.Show, form1, [this] { form1.Shutdown(); }), tweakHost};
};

}  // namespace rv3::testing
