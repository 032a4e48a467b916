// The launcher's controls as plain state: what each list holds and shows,
// which box is ticked and which control is enabled. The launcher window draws
// this state; the engine reads the options from it while the demo runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3d8types.h"

namespace rv3 {

struct TDisplayModeEntry {
  int32_t Width = 0;
  int32_t Height = 0;
  gfx::D3DFORMAT Format = gfx::D3DFMT_UNKNOWN;
};

struct TWindowedModeEntry {
  int32_t Width = 0;
  int32_t Height = 0;
};

struct ListControl {
  std::vector<std::string> Items;
  int ItemIndex = -1;  // the selected entry, -1 for none
  bool Enabled = true;
};

struct CheckControl {
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
};

struct LauncherControls {
  ListControl AdapterBox;
  ListControl SceneSeqBox;
  ListControl DisplayBox;
  ListControl DisplayBoxWindowed{{}, -1, false};
  CheckControl stats{"Show some sats", false, false};
  CheckControl Loop{"Loop Demo", false, true};
  CheckControl Sound{"Play Music", true, true};
  CheckControl leavevol{"Leave old volume", false, true};
  CheckControl bbfx{"Enable bbfx ", true, false};
  CheckControl CheckCaps{"check gfx card caps", true, false};
  CheckControl FullScreen{"Fullscreen", true, true};  // radio button
  CheckControl Windowed{"Windowed", false, true};     // radio button
  // Off, a show run plays without the sequence's recording (as --live off);
  // the dialog shows it only when the sequence has one.
  CheckControl PlayRecording{"play the recorded performance", true, true};
  bool Visible = true;  // false once the choices are applied
  // The sizes behind DisplayBox's entries (fullscreen) and DisplayBoxWindowed's.
  std::vector<TDisplayModeEntry> FullscreenModes;
  std::vector<TWindowedModeEntry> WindowedModes;
};

}  // namespace rv3
