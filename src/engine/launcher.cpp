// The launcher's lists (adapters, fullscreen modes, window sizes, sequence
// files), its click handlers and the turn from dialog into demo window. The
// window only draws Controls and forwards clicks here.
#include <algorithm>
#include <filesystem>

#include "engine/form1.h"
#include "scene/data_file_names.h"
#include "scene/sequence_file.h"

namespace rv3 {
namespace {

// The adapter's modes offered for fullscreen: 16 or 32 bits, 320 to 1024
// pixels wide.
bool AcceptedMode(const gfx::D3DDISPLAYMODE& m) {
  return (m.Format == gfx::D3DFMT_X8R8G8B8 || m.Format == gfx::D3DFMT_R5G6B5) && m.Width >= 320 &&
         m.Width <= 1024;
}

// Offered when the adapter lists no mode of the accepted widths.
constexpr gfx::D3DDISPLAYMODE kClassicModes[] = {
    {640, 480, 0, gfx::D3DFMT_R5G6B5},  {640, 480, 0, gfx::D3DFMT_X8R8G8B8},
    {800, 600, 0, gfx::D3DFMT_R5G6B5},  {800, 600, 0, gfx::D3DFMT_X8R8G8B8},
    {1024, 768, 0, gfx::D3DFMT_R5G6B5}, {1024, 768, 0, gfx::D3DFMT_X8R8G8B8},
};

// Produces a label such as "800x600, 32bit". Any format other than R5G6B5 is labelled 32bit.
std::string ModeLabel(const gfx::D3DDISPLAYMODE& m) {
  return std::to_string(m.Width) + "x" + std::to_string(m.Height) +
         (m.Format == gfx::D3DFMT_R5G6B5 ? ", 16bit" : ", 32bit");
}

}  // namespace

void TForm1::FillAdapterList() {
  LogLine("looking for gfx adapters");
  ListControl& box = Controls.AdapterBox;
  box.Items.clear();
  const gfx::UINT count = Device.D3D->GetAdapterCount();
  for (gfx::UINT a = 0; a < count; ++a) {
    gfx::D3DADAPTER_IDENTIFIER8 id{};
    Device.D3D->GetAdapterIdentifier(a, 0, &id);
    // The description is cut at its last byte, so a buffer filled without a terminator still ends
    // as a C string.
    id.Description[sizeof(id.Description) - 1] = '\0';
    box.Items.push_back(id.Description);
    LogLine(std::string("adapter found: ") + id.Description);
  }
  // The first adapter is preselected. A list with a single entry is disabled because there is
  // nothing to choose.
  box.ItemIndex = box.Items.empty() ? -1 : 0;
  if (box.Items.size() == 1) box.Enabled = false;
  LogLine("number of adapters found: " + std::to_string(box.Items.size()));
}

void TForm1::ReadDisplayModes() {
  LogLine("display mode reading for chosen gfx adapter");
  const int adapterIndex = Controls.AdapterBox.ItemIndex;
  // With no adapter selected, n is 0, so the list falls through to the classic modes below.
  const gfx::UINT adapter = adapterIndex < 0 ? 0 : gfx::UINT(adapterIndex);
  const gfx::UINT n = adapterIndex < 0 ? 0 : Device.D3D->GetAdapterModeCount(adapter);
  // The vector is sized for every mode, filled from the front at index `accepted`, and trimmed to
  // the accepted count afterwards.
  Controls.FullscreenModes.assign(n, TDisplayModeEntry{});
  ListControl& box = Controls.DisplayBox;
  box.Items.clear();
  size_t accepted = 0;
  int defaultIndex = 0;
  for (gfx::UINT m = 0; m < n; ++m) {
    gfx::D3DDISPLAYMODE mode{};
    if (gfx::FAILED(Device.D3D->EnumAdapterModes(adapter, m, &mode))) continue;
    bool listed = false;
    // Duplicates are found by height and format only, not by width or refresh rate. For example,
    // 640x480 at 60 Hz and at 75 Hz in the same format list once. So does a second width with an
    // already listed height.
    for (size_t i = 0; i < accepted; ++i)
      listed |= Controls.FullscreenModes[i].Height == int32_t(mode.Height) &&
                Controls.FullscreenModes[i].Format == mode.Format;
    if (listed || !AcceptedMode(mode)) continue;
    Controls.FullscreenModes[accepted] = {int32_t(mode.Width), int32_t(mode.Height), mode.Format};
    // The default is 640x480 when offered, otherwise the first entry. When both depths exist, the
    // later one listed wins.
    if (mode.Width == 640 && mode.Height == 480) defaultIndex = int(accepted);
    const std::string label = ModeLabel(mode);
    box.Items.push_back(label);
    LogLine("added gfx adapter mode: " + label);
    ++accepted;
  }
  Controls.FullscreenModes.resize(accepted);
  if (accepted == 0) {
    // Many displays (and every virtual one) list no mode this small. The
    // fullscreen show never changes the display's mode anyway: it scales its
    // back buffer to the whole display, so the classic sizes are offered.
    LogLine(
        "no display mode from 320 to 1024 pixels wide: offering the classic modes, scaled to the display");
    for (const gfx::D3DDISPLAYMODE& mode : kClassicModes) {
      // FullscreenModes is empty here, so the 640x480 entries take indices 0 and 1, and the
      // default ends at 1, the 32-bit one.
      if (mode.Width == 640 && mode.Height == 480) defaultIndex = int(Controls.FullscreenModes.size());
      Controls.FullscreenModes.push_back({int32_t(mode.Width), int32_t(mode.Height), mode.Format});
      const std::string label = ModeLabel(mode);
      box.Items.push_back(label);
      LogLine("added gfx adapter mode: " + label);
    }
  }
  box.ItemIndex = box.Items.empty() ? -1 : defaultIndex;
  if (box.Items.size() == 1) box.Enabled = false;
  LogLine("number of display modes: " + std::to_string(box.Items.size()));

  LogLine("adding windowed modes");
  const int screen = host.ScreenWidth();
  // The host screen width decides how many windowed sizes to offer. For example, 1024 gives all
  // three, 700 gives 320x240 and 512x384, and 600 gives only 320x240.
  const size_t count = screen >= 800 ? 3 : screen >= 640 ? 2 : 1;
  ListControl& windowed = Controls.DisplayBoxWindowed;
  const int keep = windowed.ItemIndex;
  windowed.Items.clear();
  Controls.WindowedModes.clear();
  static constexpr TWindowedModeEntry kSizes[] = {{320, 240}, {512, 384}, {640, 480}};
  for (size_t i = 0; i < count; ++i) {
    const std::string label = std::to_string(kSizes[i].Width) + "x" + std::to_string(kSizes[i].Height);
    Controls.WindowedModes.push_back(kSizes[i]);
    windowed.Items.push_back(label);
    LogLine("added windowed mode: " + label);
  }
  // The earlier choice is kept, clamped to the new last item. For example, index 2 with only two
  // sizes left becomes 1, while -1 stays -1.
  windowed.ItemIndex = std::min(keep, int(windowed.Items.size()) - 1);
}

// File names are probed as 0, 1, 2 and so on until the first one is missing. Any file after a gap
// is never listed.
void TForm1::FillSceneSeqList() {
  LogLine("looking for sceneseq files");
  ListControl& box = Controls.SceneSeqBox;
  box.Items.clear();
  for (int n = 0;; ++n) {
    const std::string file = SequenceFileName(n);
    if (!std::filesystem::is_regular_file(file)) break;
    box.Items.push_back(std::to_string(n) + ": " + SequenceTitle(file));
  }
  if (box.Items.empty()) {
    // Without a data folder at all the viewer most likely started rv3 in the
    // wrong folder: say where it looked.
    std::error_code ignored;
    // The error_code overloads report failure without throwing. FatalStop throws, so the generic
    // message below is reached only when the data folder exists.
    if (!std::filesystem::is_directory(kDataFolder, ignored))
      FatalStop("Loading Error: no sceneseq files found! There is no data folder in " +
                std::filesystem::current_path(ignored).string() +
                ". Start rv3 in the folder that holds the show's data folder (with " + SequenceFileName(0) +
                "), or name that folder with --data DIR.");
    FatalStop("Loading Error: no sceneseq files found!");
  }
  box.ItemIndex = 0;
  if (box.Items.size() == 1) box.Enabled = false;
}

void TForm1::AdapterBoxChange() {
  LogLine("display adapter change; rereading display modes");
  ReadDisplayModes();
}

void TForm1::WindowedClick() {
  LogLine("windowed mode selected");
  Controls.DisplayBox.Enabled = false;
  Controls.DisplayBoxWindowed.Enabled = true;
  Controls.stats.Enabled = true;
}

// Statistics can only be chosen in windowed mode, so fullscreen both disables and clears the box.
void TForm1::FullScreenClick() {
  LogLine("fullscreen mode selected");
  Controls.DisplayBox.Enabled = true;
  Controls.DisplayBoxWindowed.Enabled = false;
  Controls.stats.Enabled = false;
  Controls.stats.Checked = false;
}

// The volume option only means something with sound on, so it follows the Sound checkbox.
void TForm1::SoundClick() { Controls.leavevol.Enabled = Controls.Sound.Checked; }

void TForm1::startClick() {
  LogLine("clicked start button");
  ApplyLauncherChoices();
}

void TForm1::ApplyLauncherChoices() {
  DemoWindow& window = host.Window();
  window.Hide();
  Controls.Visible = false;
  LogLine("form init");
  if (Controls.Windowed.Checked) {
    LogLine("windowed mode: enlarge and re-center window");
    window.SetToolWindowBorder();
    const int i = Controls.DisplayBoxWindowed.ItemIndex;
    // ItemIndex can be -1 or stale, so the size is applied only for an index inside WindowedModes.
    // Otherwise the window keeps its size.
    if (i >= 0 && size_t(i) < Controls.WindowedModes.size())
      window.SetClientSize(Controls.WindowedModes[size_t(i)].Width, Controls.WindowedModes[size_t(i)].Height);
    window.CenterOnDesktop();
  } else {
    window.SetNoBorder();
    LogLine("fullscreen mode");
  }
  LogLine(Controls.Loop.Checked ? "loop mode: on" : "loop mode: off");
  LogLine(Controls.stats.Checked ? "show stats: on" : "show stats: off");
  window.Show();
  LogLine("init demo start");
  // InitDemo runs after the window is shown, and its own fatal stops end the launch from there.
  InitDemo();
}

}  // namespace rv3
