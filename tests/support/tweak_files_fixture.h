// The tweak window over a temporary folder whose data/ holds the first three
// scene presets, for the tests of saving and loading preset files.
#pragma once

#include <string>

#include "scene/preset_file.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {

class FilesTest : public TweakTest {
 protected:
  FilesTest() {
    tweakHost.currentFolder = dir.path().string();
    for (int n = 0; n < 3; ++n)
      dir.Write("data/scene" + std::to_string(n) + ".txt", FormatScenePreset(form1.Show.ScenePresets[n]));
    Create();
  }
  std::string DataFolder() const { return dir.path().string() + "/data/"; }

  TempDir dir{true};
};

}  // namespace rv3::testing
