// The headless show: a Direct3D object that reports a desktop of the asked
// depth and wraps its devices so that Present captures the frame.
#include "app/headless/headless_show.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "launcher/launcher_actions.h"
#include "performance/recording_show.h"
#include "platform/gfx/desktop_format_direct3d.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "scene/data_file_names.h"

namespace rv3 {
namespace {

using namespace gfx;

// Forwards every call to the real device, except Present: the window is
// never shown, so the frame goes to the capture function instead.
class CapturingDevice final : public IDirect3DDevice8 {
 public:
  // `inner` is held through ComPtr::Attach; HeadlessDirect3D passes in the pointer that its
  // CreateDevice returned.
  CapturingDevice(IDirect3DDevice8* inner, std::function<void(IDirect3DDevice8&)> onPresent)
      : inner_(ComPtr<IDirect3DDevice8>::Attach(inner)), onPresent_(std::move(onPresent)) {}

  // The rectangles, window and region are ignored, and the inner device's Present is never called.
  // The capture function gets the inner device, whose back buffer holds the finished frame, and
  // D3D_OK is returned whatever it does.
  HRESULT Present(const RECT*, const RECT*, HWND, const void*) override {
    onPresent_(*inner_.Get());
    return D3D_OK;
  }

  HRESULT GetDeviceCaps(D3DCAPS8* caps) override { return inner_->GetDeviceCaps(caps); }
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD s) override {
    return inner_->Clear(count, rects, flags, color, z, s);
  }
  HRESULT BeginScene() override { return inner_->BeginScene(); }
  HRESULT EndScene() override { return inner_->EndScene(); }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    return inner_->SetRenderState(state, value);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
    return inner_->GetRenderState(state, value);
  }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
    return inner_->SetTextureStageState(stage, type, value);
  }
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override {
    return inner_->GetTextureStageState(stage, type, value);
  }
  HRESULT SetMaterial(const D3DMATERIAL8* material) override { return inner_->SetMaterial(material); }
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override { return inner_->SetLight(index, light); }
  HRESULT LightEnable(DWORD index, BOOL enable) override { return inner_->LightEnable(index, enable); }
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override { return inner_->SetViewport(viewport); }
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override { return inner_->GetViewport(viewport); }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override {
    return inner_->SetTransform(type, matrix);
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override {
    return inner_->GetTransform(type, matrix);
  }
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override {
    return inner_->SetStreamSource(stream, buffer, stride);
  }
  HRESULT SetVertexShader(DWORD fvf) override { return inner_->SetVertexShader(fvf); }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override {
    return inner_->DrawPrimitive(type, startVertex, primitiveCount);
  }
  HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override {
    return inner_->SetTexture(stage, texture);
  }
  HRESULT GetRenderTarget(IDirect3DSurface8** surface) override { return inner_->GetRenderTarget(surface); }
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override {
    return inner_->SetRenderTarget(target, depth);
  }
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override {
    return inner_->GetBackBuffer(index, type, surface);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override {
    return inner_->CreateVertexBuffer(length, usage, fvf, pool, buffer);
  }
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override {
    return inner_->CreateTexture(width, height, levels, usage, format, pool, texture);
  }
  HRESULT CreateSprite(ID3DXSprite** sprite) override { return inner_->CreateSprite(sprite); }

 private:
  // With a private destructor, the object can only be made with new, as CreateDevice does, and
  // cannot be deleted directly from outside.
  ~CapturingDevice() override = default;
  ComPtr<IDirect3DDevice8> inner_;
  std::function<void(IDirect3DDevice8&)> onPresent_;
};

// The Direct3D object with a desktop of the asked colour depth (a windowed
// device takes the desktop's format for its back buffer), whose devices
// capture their frames.
class HeadlessDirect3D final : public DesktopFormatDirect3D {
 public:
  // `format` goes to DesktopFormatDirect3D as the desktop's format. `created` is given each new
  // device before that device is wrapped.
  HeadlessDirect3D(IDirect3D8* inner, D3DFORMAT format, std::function<void(IDirect3DDevice8*)> created,
                   std::function<void(IDirect3DDevice8&)> onPresent)
      : DesktopFormatDirect3D(inner, format),
        created_(std::move(created)),
        onPresent_(std::move(onPresent)) {}
  HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD b, D3DPRESENT_PARAMETERS* p,
                       IDirect3DDevice8** d) override {
    // The base call creates the device. After that, `created_` gets the inner device and `*d` is
    // swapped for a CapturingDevice around it, so the engine draws through the wrapper. On
    // failure, hr is returned as it is and `*d` is left as the base set it.
    HRESULT hr = DesktopFormatDirect3D::CreateDevice(a, t, w, b, p, d);
    if (SUCCEEDED(hr) && d && *d) {
      created_(*d);
      *d = new CapturingDevice(*d, onPresent_);
    }
    return hr;
  }

 private:
  ~HeadlessDirect3D() override = default;
  std::function<void(IDirect3DDevice8*)> created_;
  std::function<void(IDirect3DDevice8&)> onPresent_;
};

// Chooses the window of the asked size (added to the offered sizes when the
// launcher does not offer it), the sequence, and music off.
std::string ChooseFrameSettings(TForm1& form, int seq, Size size) {
  LauncherControls& c = form.Controls;
  // A negative `seq` becomes a huge size_t, so it is rejected here as well.
  if (size_t(seq) >= c.SceneSeqBox.Items.size())
    return "no sequence file " + std::to_string(seq) + " (" + SequenceFileName(seq) + ")";
  c.SceneSeqBox.ItemIndex = seq;
  ChooseWindowed(form);
  // A size of 800 by 600 is looked up as the label "800x600".
  const std::string label = std::to_string(size.Width) + "x" + std::to_string(size.Height);
  auto& items = c.DisplayBoxWindowed.Items;
  auto it = std::find(items.begin(), items.end(), label);
  // A size that is not offered is appended both as a label and as a WindowedModes entry, so both
  // end up last in their lists.
  if (it == items.end()) {
    items.push_back(label);
    form.Controls.WindowedModes.push_back({size.Width, size.Height});
    it = items.end() - 1;
  }
  // The index comes from the iterator's position, which points at either the found label or the
  // one just appended.
  c.DisplayBoxWindowed.ItemIndex = int(it - items.begin());
  // ClickCheck is called only while the box is checked, so the call always leaves music off.
  if (c.Sound.Checked) ClickCheck(form, c.Sound);
  return "";
}

SdlHostSettings HeadlessSettings(sound::SoundLibrary& sound, int bits, const uint32_t* ticks,
                                 std::function<void(IDirect3DDevice8*)> created,
                                 std::function<void(IDirect3DDevice8&)> onPresent) {
  // Any depth other than 16 gives 32-bit X8R8G8B8.
  const D3DFORMAT format = bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  SdlHostSettings settings;
  settings.batch = true;
  settings.hidden = true;
  // Each call creates an OpenGL-backed Direct3D object and wraps it, so that the desktop format
  // and frame capture apply. When the OpenGL object cannot be made, null is passed through.
  settings.direct3DCreate8 = [format, created, onPresent]() -> IDirect3D8* {
    IDirect3D8* gl = CreateOpenGLDirect3D8();
    return gl ? new HeadlessDirect3D(gl, format, created, onPresent) : nullptr;
  };
  settings.sound = &sound;
  // The host's clock reads through the pointer, so each write to the counter is seen at the next
  // read. The counter must outlive the settings.
  settings.ticks = [ticks] { return *ticks; };
  return settings;
}

}  // namespace

// The callbacks capture `this`. capture_ is declared before host_, so it is initialised before
// host_ and form_ are built from these settings. `&ticks_` likewise points at a member that is
// already initialised.
HeadlessShow::HeadlessShow(sound::SoundLibrary& sound, int bits, Capture capture)
    : capture_(std::move(capture)),
      host_(HeadlessSettings(
          sound, bits, &ticks_, [this](IDirect3DDevice8* d) { inner_ = d; },
          [this](IDirect3DDevice8& d) {
            // The frame is counted before the capture runs, so DrawAt sees it as presented even
            // with an empty capture function.
            ++presented_;
            if (capture_) capture_(d);
          })),
      form_(host_) {}

// The form is shut down in the body, before any member is destroyed.
HeadlessShow::~HeadlessShow() { form_.Shutdown(); }

void HeadlessShow::Start(const std::vector<std::string>& args, int seq, Size size,
                         const RecordingChoice& live) {
  std::string error;
  // The host must be open before the form is created. Frame settings are chosen on the created
  // form before its launcher choices are applied.
  if (!host_.Open(error)) throw std::runtime_error(error);
  form_.FormCreate(args);
  if (std::string e = ChooseFrameSettings(form_, seq, size); !e.empty()) throw std::runtime_error(e);
  // Running time 0 is tick 0, so each frame's tick is its running time.
  ticks_ = 0;
  form_.ApplyLauncherChoices();
  // MakeDeviceCurrent gets the inner device that the created callback stored, not the capturing
  // wrapper.
  MakeDeviceCurrent(inner_);
  if (!live.Play) return;
  // When ReadPlayedTake gives no recording, the show runs without one.
  if (std::optional<Recording> recording = ReadPlayedTake(seq, live.Take, form_.Show.ParamBorders))
    PlayRecordingOver(form_, std::move(*recording));
}

bool HeadlessShow::DrawAt(uint32_t ms) {
  // After shutdown the main loop can draw nothing more, so asking for a frame throws instead of
  // returning false.
  if (form_.ShutdownDone) throw std::runtime_error("the show has ended before " + std::to_string(ms) + " ms");
  // The tick is `ms` after the show's start time. For example, a start time of 0 and ms 2500 give
  // tick 2500.
  ticks_ = form_.Clock.startTime + ms;
  // Whether this pass presented a frame is judged by the presented_ counter changing across
  // MainLoopIdle.
  const int before = presented_;
  form_.MainLoopIdle();
  return presented_ != before;
}

// This is the inner device rather than the capturing wrapper, so read-backs go straight to it.
gfx::IDirect3DDevice8* HeadlessShow::Device() const { return inner_; }

}  // namespace rv3
