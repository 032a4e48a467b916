// Form1 on the fake host and the recording device, in a folder holding the
// test show; the launcher is filled and set to a 640x480 window without
// music, ready for "Start".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"
#include "support/log_file.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {

class ShowTest : public ::testing::Test {
 protected:
  ShowTest() {
    host.d3dFactory = [this] { return gfx::recording::CreateDirect3D8(recorder, config); };
    WriteShow(dir);
  }

  // Fills the launcher and chooses a window and no music.
  void Create(const std::vector<std::string>& args = {}) {
    form.FormCreate(args);
    ChooseWindowed(form);
    ClickCheck(form, form.Controls.Sound);
  }

  void Start() { form.startClick(); }

  std::vector<std::string> Log() const { return LogLines(dir.path() / "debug.txt"); }

  // The log from the line `from` on.
  std::vector<std::string> LogFrom(const std::string& from) const {
    std::vector<std::string> all = Log();
    auto it = std::find(all.begin(), all.end(), from);
    return std::vector<std::string>(it, all.end());
  }

  TempDir dir{true};
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  gfx::recording::Direct3DConfig config;
  FakeHost host;
  TForm1 form{host};
};

}  // namespace rv3::testing
