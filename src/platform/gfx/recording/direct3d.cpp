// The recording Direct3D object: configured adapters and modes, and device
// creation that can be told to fail per vertex-processing kind.
#include <cstring>

#include "platform/gfx/recording/objects.h"

namespace rv3::gfx::recording {
namespace {

// Copies at most 511 characters and always writes the terminator, so a 600-character driver name
// keeps its first 511 characters and a longer source never overruns the fixed 512-byte field.
void CopyText(char (&dst)[512], const std::string& src) {
  size_t n = std::min(src.size(), sizeof dst - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

}  // namespace

// Builds the capabilities a test configuration can start from; CreateDevice copies whatever caps
// the configuration holds and overwrites only the device type and adapter ordinal.
D3DCAPS8 FullCaps() {
  D3DCAPS8 c{};
  c.DeviceType = D3DDEVTYPE_HAL;
  c.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_BLENDOP;
  c.RasterCaps =
      D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ZFOG;
  c.ZCmpCaps = 0xFF;
  c.SrcBlendCaps = 0x1FFF;  // factors 1 to 13
  c.DestBlendCaps = 0x1FFF;
  c.AlphaCmpCaps = 0xFF;
  c.TextureCaps = D3DPTEXTURECAPS_ALPHA;
  c.TextureFilterCaps = 0xFFFFFFFF;
  c.TextureAddressCaps = 0x1F;
  c.MaxTextureWidth = 2048;
  c.MaxTextureHeight = 2048;
  c.FVFCaps = 8;
  c.TextureOpCaps = 0xFFFFFFFF;
  c.MaxTextureBlendStages = 8;
  c.MaxSimultaneousTextures = 8;
  c.MaxActiveLights = 8;
  c.MaxPointSize = 64.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxStreams = 1;
  return c;
}

RecordingDirect3D8::RecordingDirect3D8(std::shared_ptr<Recorder> recorder, Direct3DConfig config)
    : rec_(std::move(recorder)), config_(std::move(config)) {
  // The id is keyed by the IDirect3D8 pointer, so the destructor's Unregister and any IdOf lookup
  // must pass that same pointer to find it.
  id_ = rec_->Register(static_cast<IDirect3D8*>(this));
}

RecordingDirect3D8::~RecordingDirect3D8() {
  // Logged before Unregister so the Destroy entry still carries this object's id.
  rec_->Log("Destroy", id_, {});
  rec_->Unregister(static_cast<IDirect3D8*>(this), id_);
}

RecordingDirect3D8* CreateDirect3D8(std::shared_ptr<Recorder> recorder, Direct3DConfig config) {
  return new RecordingDirect3D8(std::move(recorder), std::move(config));
}

UINT RecordingDirect3D8::GetAdapterCount() {
  // Logged without a CallScope: a FailCall rule on this name is still counted and consumed by Log,
  // but the count is returned regardless.
  rec_->Log("GetAdapterCount", id_, {});
  return static_cast<UINT>(config_.adapters.size());
}

HRESULT RecordingDirect3D8::GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                 D3DADAPTER_IDENTIFIER8* identifier) {
  CallScope call(*rec_, "GetAdapterIdentifier", id_, {double(adapter), double(flags)});
  if (call.Injected()) return call.Result();
  if (adapter >= config_.adapters.size() || !identifier) return call.Done(D3DERR_INVALIDCALL);
  *identifier = {};
  CopyText(identifier->Driver, config_.adapters[adapter].driver);
  CopyText(identifier->Description, config_.adapters[adapter].description);
  return call.Done(D3D_OK);
}

UINT RecordingDirect3D8::GetAdapterModeCount(UINT adapter) {
  rec_->Log("GetAdapterModeCount", id_, {double(adapter)});
  // An out-of-range adapter reports zero modes rather than failing.
  return adapter < config_.adapters.size() ? static_cast<UINT>(config_.adapters[adapter].modes.size()) : 0;
}

HRESULT RecordingDirect3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
  CallScope call(*rec_, "EnumAdapterModes", id_, {double(adapter), double(mode)});
  if (call.Injected()) return call.Result();
  if (adapter >= config_.adapters.size() || mode >= config_.adapters[adapter].modes.size() || !displayMode)
    return call.Done(D3DERR_INVALIDCALL);
  *displayMode = config_.adapters[adapter].modes[mode];
  return call.Done(D3D_OK);
}

HRESULT RecordingDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
  CallScope call(*rec_, "GetAdapterDisplayMode", id_, {double(adapter)});
  if (call.Injected()) return call.Result();
  if (adapter >= config_.adapters.size() || !displayMode) return call.Done(D3DERR_INVALIDCALL);
  *displayMode = config_.adapters[adapter].desktop;
  return call.Done(D3D_OK);
}

HRESULT RecordingDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                         D3DPRESENT_PARAMETERS* p, IDirect3DDevice8** device) {
  // Window handles are logged only as present (1) or absent (0), so logs do not depend on handle
  // values; with a null p only these four arguments are logged.
  std::vector<double> args{double(adapter), double(type), focusWindow ? 1.0 : 0.0, double(behaviorFlags)};
  if (p)
    args.insert(args.end(),
                {double(p->BackBufferWidth), double(p->BackBufferHeight), double(p->BackBufferFormat),
                 double(p->BackBufferCount), double(p->MultiSampleType), double(p->SwapEffect),
                 p->hDeviceWindow ? 1.0 : 0.0, double(p->Windowed), double(p->EnableAutoDepthStencil),
                 double(p->AutoDepthStencilFormat), double(p->Flags), double(p->FullScreen_RefreshRateInHz),
                 double(p->FullScreen_PresentationInterval)});
  CallScope call(*rec_, "CreateDevice", id_, std::move(args));
  // Cleared before any early return, so a caller never sees a stale pointer after a failure,
  // injected or not.
  if (device) *device = nullptr;
  // The comma operator appends a device id of 0 and then returns, so every CreateDevice entry ends
  // with an id argument whether it succeeded or not.
  if (call.Injected()) return call.Arg(0), call.Result();
  if (adapter >= config_.adapters.size() || !p || !device || (!focusWindow && !p->hDeviceWindow))
    return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  // Exactly one vertex-processing kind must be set: zero bits, or software together with hardware,
  // leave kinds equal to none of the three and the call fails.
  DWORD kinds = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                 D3DCREATE_MIXED_VERTEXPROCESSING);
  if (kinds != D3DCREATE_SOFTWARE_VERTEXPROCESSING && kinds != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      kinds != D3DCREATE_MIXED_VERTEXPROCESSING)
    return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  // Mixed processing counts as hardware here, so hardwareVertexProcessingFails also fails a mixed
  // request.
  if ((kinds != D3DCREATE_SOFTWARE_VERTEXPROCESSING && config_.hardwareVertexProcessingFails) ||
      (kinds == D3DCREATE_SOFTWARE_VERTEXPROCESSING && config_.softwareVertexProcessingFails))
    return call.Arg(0), call.Done(D3DERR_NOTAVAILABLE);
  // The back buffer: a stored colour format of the desktop (windowed) or of a
  // listed mode (fullscreen); a depth buffer only in the 16-bit format.
  const AdapterConfig& a = config_.adapters[adapter];
  bool formatOk = p->BackBufferWidth > 0 && p->BackBufferHeight > 0 &&
                  (p->BackBufferFormat == D3DFMT_R5G6B5 || p->BackBufferFormat == D3DFMT_X8R8G8B8 ||
                   p->BackBufferFormat == D3DFMT_A8R8G8B8 || p->BackBufferFormat == D3DFMT_X1R5G5B5 ||
                   p->BackBufferFormat == D3DFMT_A1R5G5B5);
  // Windowed: the back buffer must use the desktop's format, so an R5G6B5 back buffer fails
  // against an X8R8G8B8 desktop even though R5G6B5 is in the list above.
  if (formatOk && p->Windowed) formatOk = p->BackBufferFormat == a.desktop.Format;
  // Fullscreen: width, height and format must all match one listed mode; refresh rate is not
  // compared.
  if (formatOk && !p->Windowed) {
    bool listed = false;
    for (const D3DDISPLAYMODE& m : a.modes)
      listed |=
          m.Width == p->BackBufferWidth && m.Height == p->BackBufferHeight && m.Format == p->BackBufferFormat;
    formatOk = listed;
  }
  if (p->EnableAutoDepthStencil && p->AutoDepthStencilFormat != D3DFMT_D16) formatOk = false;
  if (!formatOk) return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  // A copy, so the configured caps are unchanged by this device's type and ordinal.
  D3DCAPS8 caps = config_.caps;
  caps.DeviceType = type;
  caps.AdapterOrdinal = adapter;
  auto* d = new RecordingDevice(rec_, caps, *p, behaviorFlags, focusWindow);
  *device = d;
  // Records the new device's id as the last argument, matching the 0 logged on each failure path.
  call.Arg(static_cast<double>(d->id()));
  return call.Done(D3D_OK);
}

}  // namespace rv3::gfx::recording
