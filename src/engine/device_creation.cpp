// The Direct3D device for the launcher's adapter and mode (hardware vertex
// processing, else software), and the check that the device has every feature
// the renderer uses. Both report as text; InitDemo turns a text into a stop.
#include "engine/form1.h"

namespace rv3 {
namespace {

using namespace gfx;

// The selected entry of a launcher list, or null when nothing valid is selected.
template <class T>
const T* Selected(const std::vector<T>& entries, int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
  return &entries[static_cast<size_t>(index)];
}

}  // namespace

std::string TForm1::CreateDemoDevice() {
  const std::string kInitFailed = "Not possible to init adapter with d3dpp settings!";
  const UINT adapter = static_cast<UINT>(Controls.AdapterBox.ItemIndex);
  D3DDISPLAYMODE desktop{};
  if (!Device.D3D || FAILED(Device.D3D->GetAdapterDisplayMode(adapter, &desktop)))
    return "Not possible to read settings from default display adapter!";

  const bool windowed = Controls.Windowed.Checked;
  // An empty mode list (an adapter without a usable mode) leaves nothing to
  // create a device for; only the list of the chosen kind is read.
  const TDisplayModeEntry* fullscreen = Selected(Controls.FullscreenModes, Controls.DisplayBox.ItemIndex);
  const TWindowedModeEntry* window = Selected(Controls.WindowedModes, Controls.DisplayBoxWindowed.ItemIndex);
  if (windowed ? window == nullptr : fullscreen == nullptr) return kInitFailed;

  Device.PresentParams = {};
  Device.PresentParams.BackBufferCount = 1;
  Device.PresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  Device.PresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Device.PresentParams.hDeviceWindow = nullptr;  // the focus window is used
  Device.PresentParams.EnableAutoDepthStencil = 1;
  Device.PresentParams.AutoDepthStencilFormat = D3DFMT_D16;
  Device.PresentParams.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;  // the back-buffer effects lock it
  Device.PresentParams.BackBufferFormat = desktop.Format;
  if (fullscreen) {
    Device.PresentParams.BackBufferWidth = static_cast<UINT>(fullscreen->Width);
    Device.PresentParams.BackBufferHeight = static_cast<UINT>(fullscreen->Height);
  }
  if (windowed) {
    Device.PresentParams.Windowed = 1;
    Device.PresentParams.BackBufferWidth = static_cast<UINT>(window->Width);
    Device.PresentParams.BackBufferHeight = static_cast<UINT>(window->Height);
  } else {
    Device.PresentParams.Windowed = 0;
    Device.PresentParams.BackBufferFormat = fullscreen->Format;
  }

  host.Window().HideCursor();

  Screen.BackBufferFormat = Device.PresentParams.BackBufferFormat;
  Screen.ScreenWidth = static_cast<uint16_t>(Device.PresentParams.BackBufferWidth);
  Screen.ScreenHeight = static_cast<uint16_t>(Device.PresentParams.BackBufferHeight);

  Device.D3DDevice.Reset();
  HWND focus = host.Window().Handle();
  if (SUCCEEDED(Device.D3D->CreateDevice(adapter, D3DDEVTYPE_HAL, focus, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         &Device.PresentParams, Device.D3DDevice.Put())))
    return "";
  LogLine("no hardware vertex processing possibe, trying it in software");
  if (SUCCEEDED(Device.D3D->CreateDevice(adapter, D3DDEVTYPE_HAL, focus, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                         &Device.PresentParams, Device.D3DDevice.Put())))
    return "";
  return kInitFailed;
}

std::string TForm1::CheckDeviceCaps() {
  if (!Device.D3DDevice || FAILED(Device.D3DDevice->GetDeviceCaps(&Device.DevCaps)))
    FatalStop("init error: can't get d3d caps for this device!");
  const D3DCAPS8& c = Device.DevCaps;
  std::string missing;
  auto require = [&missing](bool present, const std::string& text) {
    if (!present) missing += text;
  };
  require(c.MaxActiveLights >= 1, "[no active lights]");
  require(c.MaxSimultaneousTextures >= 1, "[no textures]");
  require(c.MaxTextureWidth >= 1024 && c.MaxTextureHeight >= 1024, "[no big textures]");
  // Destination factor 11 (SRCALPHASAT) is not needed as a destination.
  for (DWORD n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13})
    require(c.DestBlendCaps & D3DPBLENDCAPS_BIT(static_cast<D3DBLEND>(n)),
            "[no destblend_" + std::to_string(n) + "]");
  for (DWORD n = 1; n <= 13; ++n)
    require(c.SrcBlendCaps & D3DPBLENDCAPS_BIT(static_cast<D3DBLEND>(n)),
            "[no srcblend_" + std::to_string(n) + "]");
  require(!(c.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY), "[no non-square textures]");
  require(!Controls.Windowed.Checked || (c.Caps2 & D3DCAPS2_CANRENDERWINDOWED), "[no windowed mode]");
  require(c.TextureCaps & D3DPTEXTURECAPS_ALPHA, "[no alpha info in textures]");
  require(c.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP, "[no blendop]");
  require(c.RasterCaps & D3DPRASTERCAPS_FOGVERTEX, "[no fogvertex]");
  require(c.RasterCaps & D3DPRASTERCAPS_FOGTABLE, "[no fogtable]");
  require(c.RasterCaps & D3DPRASTERCAPS_FOGRANGE, "[no fogrange]");
  require(c.RasterCaps & D3DPRASTERCAPS_ZFOG, "[no zfog]");
  return missing;
}

}  // namespace rv3
