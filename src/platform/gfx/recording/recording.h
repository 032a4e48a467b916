// The recording graphics backend: the engine's test double. It implements the
// graphics interface without drawing anything: every call is logged with its
// arguments, state is tracked with Direct3D 8's defaults, vertex buffers,
// texture levels and the back buffer keep their bytes, and any call can be
// made to fail on request. Live objects are counted so that a test can check
// that everything was released.
//
// Typical use:
//   auto rec = std::make_shared<recording::Recorder>();
//   host.d3dFactory = [&] { return recording::CreateDirect3D8(rec); };
//   ... run the engine ...
//   EXPECT_EQ(rec->CallsNamed("DrawPrimitive").size(), 3u);
//   EXPECT_EQ(rec->Device()->State().renderStates[D3DRS_ZENABLE], 0u);
//   EXPECT_EQ(rec->LiveObjectCount(), 0);
//
// The call log
//   Each call is one `Call`: its name, the id of the object it was made on,
//   its arguments as numbers, and its result. Names are the method names for
//   calls on the Direct3D object and the device ("CreateDevice", "Clear",
//   "SetRenderState"); calls on other objects carry the kind as a prefix
//   ("Texture.LockRect", "Surface.LockRect", "VertexBuffer.Lock",
//   "Sprite.Draw"). Every object gets a stable id (1, 2, 3, ... in order of
//   creation); an object argument is recorded as its id, 0 for null; objects a
//   call hands out are appended as their id. An optional structure (a rect or
//   vector pointer) is recorded as a presence flag 1/0 followed by its fields
//   (zeros when absent). Floats are recorded by value; DWORD render-state
//   values as given (so a float passed as its bit pattern stays that pattern).
//   The arguments per call:
//     GetAdapterIdentifier  adapter, flags
//     GetAdapterModeCount   adapter (result: the count)
//     EnumAdapterModes      adapter, mode
//     GetAdapterDisplayMode adapter
//     CreateDevice          adapter, type, hasFocusWindow, behaviorFlags, the 13
//                           present-parameter members in declaration order
//                           (hDeviceWindow as a presence flag), new device id
//     GetDeviceCaps         -
//     Clear                 count, flags, color, z, stencil, then x1 y1 x2 y2 per rect
//     BeginScene, EndScene  -
//     Present               hasSrc l t r b, hasDest l t r b, hasWindow
//     SetRenderState        state, value          GetRenderState  state
//     SetTextureStageState  stage, type, value    GetTextureStageState stage, type
//     SetMaterial           diffuse rgba, ambient rgba, specular rgba, emissive rgba, power
//     SetLight              index, type, diffuse rgba, specular rgba, ambient rgba,
//                           position xyz, direction xyz, range, falloff,
//                           attenuation 0 1 2, theta, phi
//     LightEnable           index, enable
//     SetViewport           X, Y, Width, Height, MinZ, MaxZ       GetViewport -
//     SetTransform          type, m[0][0] .. m[3][3] (row by row) GetTransform type
//     SetStreamSource       stream, buffer id, stride
//     SetVertexShader       fvf
//     DrawPrimitive         type, startVertex, primitiveCount
//     SetTexture            stage, texture id
//     GetRenderTarget       returned surface id
//     SetRenderTarget       render-target id, depth-stencil id
//     GetBackBuffer         index, type, returned surface id
//     CreateVertexBuffer    length, usage, fvf, pool, new buffer id
//     CreateTexture         width, height, levels, usage, format, pool, new texture id
//     CreateSprite          new sprite id
//     Texture.GetLevelCount -                Texture.GetLevelDesc level
//     Texture.GetSurfaceLevel level, returned surface id
//     Texture.LockRect      level, hasRect l t r b, flags   Texture.UnlockRect level
//     Surface.GetDesc       -
//     Surface.LockRect      hasRect l t r b, flags          Surface.UnlockRect -
//     VertexBuffer.Lock     offset, size, flags             VertexBuffer.Unlock -
//     Sprite.Begin, Sprite.End  -
//     Sprite.Draw           texture id, hasSrcRect l t r b, hasScaling x y,
//                           hasRotationCenter x y, rotation, hasTranslation x y, color
//     Destroy               - (logged when an object's last reference goes)
//   GetAdapterCount is logged without arguments.
//
// Failure injection
//   FailCall("CreateTexture") makes every later CreateTexture fail with
//   E_FAIL; FailCall("Sprite.Draw", 3) makes only the third Sprite.Draw from
//   now on fail. A failed call is logged with its result, changes nothing and
//   hands out null. CreateDevice can also fail per vertex-processing kind
//   through Direct3DConfig.
//
// What a real device checks and this one checks as well (the call fails with
// D3DERR_INVALIDCALL): out-of-range states, stages, adapters and levels;
// locking what is locked or unlocking what is not; lock rectangles outside
// the surface; locking a back buffer that was not created lockable;
// BeginScene inside a scene and EndScene outside one; render-target textures
// outside the default pool; a render target that is not one; a viewport
// outside the render target; Clear without flags, of the stencil (D16 has
// none) or of the depth buffer while none is bound (SetRenderTarget with a
// null depth surface unbinds it, as in Direct3D; the whole Clear then fails);
// a draw that reads past the end of the bound vertex buffer or without one;
// CreateDevice with a windowed format other than the desktop's, a fullscreen
// mode the adapter does not list, or a depth format other than D16.
//
// Where it is simpler than Direct3D: nothing is rasterised (only Clear and
// locks change pixels); the depth buffer has no memory; every texture level
// is lockable, whatever its pool; pitches have no padding; Present neither
// flips nor discards; lock flags are ignored; Sprite calls change no device
// state; only stream 0 exists; there are no depth-stencil surface objects;
// AddRef and Release are not logged (only the final "Destroy").
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device.h"

namespace rv3::gfx::recording {

struct Call {
  std::string name;
  uint64_t object = 0;  // id of the object the call was made on
  std::vector<double> args;
  HRESULT result = D3D_OK;

  // "#2 SetRenderState(27, 1)", with " -> 0x80004005" appended when it failed.
  std::string ToString() const;
};

class RecordingDevice;

// The log, the object ids and counts, and the failure rules, shared by the
// Direct3D object and everything made from it. Keep a shared_ptr to it in the
// test: it outlives the objects, so the counts can be read after shutdown.
class Recorder {
 public:
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsNamed(std::string_view name) const;
  size_t Count(std::string_view name) const;
  // The names of all calls, in order (handy for EXPECT_THAT with ElementsAre).
  std::vector<std::string> Names() const;
  // One Call::ToString line per call.
  std::string Text() const;
  void ClearCalls() { calls_.clear(); }

  // Objects created and not yet destroyed (the Direct3D object included).
  int LiveObjectCount() const { return static_cast<int>(live_.size()); }
  // The id of a live object made by this backend, 0 for null or unknown.
  uint64_t IdOf(const RefCounted* object) const;
  // The most recently created device while it lives, else null.
  RecordingDevice* Device() const { return device_; }

  // nth 0: every later call of that name fails; nth n: only the n-th call of
  // that name counted from this request fails.
  void FailCall(std::string name, int nth = 0, HRESULT result = E_FAIL);
  void ClearFailures() { rules_.clear(); }

  // ---- for the backend's objects ----
  uint64_t Register(const RefCounted* object);
  void Unregister(const RefCounted* object, uint64_t id);
  // Logs a call; returns its index. The result is the injected failure, if any.
  size_t Log(std::string name, uint64_t object, std::vector<double> args);
  Call& At(size_t index) { return calls_[index]; }
  void SetDevice(RecordingDevice* device) { device_ = device; }

 private:
  struct Rule {
    std::string name;
    int nth;
    int seen = 0;
    HRESULT result;
  };
  std::vector<Call> calls_;
  std::vector<Rule> rules_;
  std::unordered_map<const RefCounted*, uint64_t> live_;
  uint64_t nextId_ = 1;
  RecordingDevice* device_ = nullptr;
};

// What the Direct3D object reports: adapters with their modes, the caps of
// every device, and whether CreateDevice succeeds.
struct AdapterConfig {
  std::string description = "Recording Adapter";
  std::string driver = "recording.drv";
  std::vector<D3DDISPLAYMODE> modes = {
      {640, 480, 60, D3DFMT_R5G6B5},   {640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_R5G6B5},
      {800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_R5G6B5},  {1024, 768, 60, D3DFMT_X8R8G8B8},
  };
  D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
};

// Caps with every feature the engine checks for present.
D3DCAPS8 FullCaps();

struct Direct3DConfig {
  std::vector<AdapterConfig> adapters = {AdapterConfig{}};
  D3DCAPS8 caps = FullCaps();
  bool hardwareVertexProcessingFails = false;  // CreateDevice with 0x40 fails
  bool softwareVertexProcessingFails = false;  // CreateDevice with 0x20 fails
};

class RecordingDirect3D8 : public IDirect3D8 {
 public:
  RecordingDirect3D8(std::shared_ptr<Recorder> recorder, Direct3DConfig config);
  // May be changed at any time; devices take the caps at creation.
  Direct3DConfig& Config() { return config_; }

  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
  UINT GetAdapterModeCount(UINT adapter) override;
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override;

 protected:
  ~RecordingDirect3D8() override;

 private:
  std::shared_ptr<Recorder> rec_;
  Direct3DConfig config_;
  uint64_t id_;
};

// A new Direct3D object holding one reference (as Direct3DCreate8 gives it).
RecordingDirect3D8* CreateDirect3D8(std::shared_ptr<Recorder> recorder, Direct3DConfig config = {});

// Everything the device tracks. Indices are Direct3D's enumeration values.
struct DeviceState {
  static constexpr UINT kStages = 8;
  std::array<DWORD, D3DRS_COUNT> renderStates{};
  std::array<std::array<DWORD, D3DTSS_COUNT>, kStages> stageStates{};
  std::map<UINT, D3DMATRIX> transforms;  // unset ones read as identity
  D3DVIEWPORT8 viewport{};
  D3DMATERIAL8 material{};
  std::map<DWORD, D3DLIGHT8> lights;
  std::map<DWORD, bool> lightEnabled;
  uint64_t streamSource = 0;  // buffer id
  UINT streamStride = 0;
  DWORD fvf = 0;
  std::array<uint64_t, kStages> textures{};  // texture ids
  uint64_t renderTarget = 0;                 // surface id
  bool depthStencil = false;                 // a depth buffer is bound
  bool inScene = false;
  int presents = 0;
};

class RecordingDevice : public IDirect3DDevice8 {
 public:
  const DeviceState& State() const { return state_; }
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }
  DWORD BehaviorFlags() const { return behavior_; }
  HWND FocusWindow() const { return focus_; }
  // The back buffer (the same object GetBackBuffer hands out; no reference added).
  IDirect3DSurface8* BackBuffer() const;
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE type) const;

  // IDirect3DDevice8
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Present(const RECT* src, const RECT* dest, HWND destWindow, const void* dirtyRegion) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT SetVertexShader(DWORD fvf) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
  HRESULT CreateSprite(ID3DXSprite** sprite) override;

  // Made by the Direct3D object only.
  RecordingDevice(std::shared_ptr<Recorder> recorder, const D3DCAPS8& caps,
                  const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags, HWND focusWindow);
  uint64_t id() const { return id_; }

 protected:
  ~RecordingDevice() override;

 private:
  std::shared_ptr<Recorder> rec_;
  uint64_t id_;
  D3DCAPS8 caps_;
  D3DPRESENT_PARAMETERS params_;
  DWORD behavior_;
  HWND focus_;
  DeviceState state_;
  ComPtr<IDirect3DSurface8> backBuffer_;
  ComPtr<IDirect3DSurface8> renderTarget_;
  ComPtr<IDirect3DVertexBuffer8> stream_;
  std::array<ComPtr<IDirect3DTexture8>, DeviceState::kStages> textures_;
};

// The stored bytes of an object made by this backend, read without logging a
// call (empty for objects of another backend). Layouts are Direct3D's: rows
// top first, no padding, little-endian pixels.
std::vector<uint8_t> VertexBufferContents(IDirect3DVertexBuffer8* buffer);
std::vector<uint8_t> TextureLevelContents(IDirect3DTexture8* texture, UINT level);
std::vector<uint8_t> SurfaceContents(IDirect3DSurface8* surface);

// A colour packed into a pixel of the given format (ARGB, 5-6-5, 1-5-5-5...).
uint32_t PackColor(D3DCOLOR color, D3DFORMAT format);

}  // namespace rv3::gfx::recording
