// Form1 on the fake host with a recording Direct3D object whose adapters and
// modes a test chooses, in a fresh working folder holding one sequence file;
// the log read back as lines. show_fixture.h adds a whole show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"
#include "support/log_file.h"
#include "support/temp_dir.h"

namespace rv3::testing {

using gfx::D3DDISPLAYMODE;
using gfx::D3DFMT_R5G6B5;
using gfx::D3DFMT_X8R8G8B8;

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() {
    host.d3dFactory = [this] { return gfx::recording::CreateDirect3D8(recorder, config); };
    dir.Write("data/sceneseq0.txt", "show zero\r\n");
  }

  void SetModes(std::vector<D3DDISPLAYMODE> modes) { config.adapters[0].modes = std::move(modes); }

  // The log as lines, after Shutdown closed it (or as far as it is written).
  std::vector<std::string> Log() const {
    const std::string text = ReadWhole(dir.path() / "debug.txt");
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1))
      EXPECT_TRUE(end > 0 && text[end - 1] == '\r') << "line without CR LF before byte " << end;
    return LogLines(dir.path() / "debug.txt");
  }

  // The log lines from the first one equal to `from` up to (excluding) `to`.
  std::vector<std::string> LogBetween(const std::string& from, const std::string& to) const {
    std::vector<std::string> all = Log(), out;
    bool in = false;
    for (const std::string& l : all) {
      if (l == from) in = true;
      if (in && l == to) break;
      if (in) out.push_back(l);
    }
    return out;
  }

  TempDir dir{true};
  std::shared_ptr<gfx::recording::Recorder> recorder = std::make_shared<gfx::recording::Recorder>();
  gfx::recording::Direct3DConfig config;
  FakeHost host;
  TForm1 form{host};
};

}  // namespace rv3::testing
