// Helpers for the scene data tests: a borders table and the lines of preset
// and borders files of the right shape, and an engine with its log in a
// temporary folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scene_types.h"
#include "engine/form1.h"
#include "support/fake_host.h"
#include "support/log_file.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {

// A borders table whose row i is labelled "sing border i", borders i and i+10.
inline TScene1ParamBorders NumberedBorders() {
  TScene1ParamBorders b;
  for (int i = 0; i < kParamCount; ++i) {
    b[i].Label = "sing border " + std::to_string(i);
    b[i].MinVal = static_cast<float>(i);
    b[i].MaxVal = static_cast<float>(i + 10);
    b[i].Category = "cat";
  }
  return b;
}

// The lines of `count` preset blocks: label "byte p<i>", base i, formula i % 7,
// osc1 0,5 and osc2 2.
inline std::vector<std::string> PresetBlocks(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.insert(lines.end(), {"byte p" + std::to_string(i), std::to_string(i), std::to_string(i % 7), "0,5",
                               "2", "~~~~"});
  }
  return lines;
}

// The lines of a borders file with `count` blocks.
inline std::vector<std::string> BorderBlocks(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.insert(lines.end(), {"word label " + std::to_string(i), std::to_string(i),
                               std::to_string(i + 100) + ",5", "category " + std::to_string(i % 3), "----"});
  }
  return lines;
}

// An engine whose log is debug.txt in a fresh working folder.
struct EngineInTempDir {
  TempDir dir{true};
  FakeHost host;
  std::unique_ptr<TForm1> form = std::make_unique<TForm1>(host);
  EngineInTempDir() { form->LogFile.open("debug.txt", std::ios::binary); }
  std::vector<std::string> LogLines() {
    form->LogFile.flush();
    return testing::LogLines(dir.path() / "debug.txt");
  }
};

}  // namespace rv3::testing
