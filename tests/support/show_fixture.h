// Form1 on the fake host and the recording device (the launcher's fixture),
// in a folder holding the test show; the launcher is filled and set to a
// 640x480 window without music, ready for "Start".
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/launcher_actions.h"
#include "support/launcher_fixture.h"
#include "support/show_files.h"

namespace rv3::testing {

class ShowTest : public LauncherTest {
 protected:
  ShowTest() { WriteShow(dir); }

  // Fills the launcher and chooses a window and no music.
  void Create(const std::vector<std::string>& args = {}) {
    form.FormCreate(args);
    ChooseWindowed(form);
    ClickCheck(form, form.Controls.Sound);
  }

  void Start() { form.startClick(); }

  // The log from the line `from` on.
  std::vector<std::string> LogFrom(const std::string& from) const {
    std::vector<std::string> all = Log();
    auto it = std::find(all.begin(), all.end(), from);
    return std::vector<std::string>(it, all.end());
  }
};

}  // namespace rv3::testing
