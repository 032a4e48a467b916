// The single-frame renderer for authors: the launcher's choices are set from
// the request (window of the asked size, music off, the other options as the
// launcher starts), InitDemo runs as for a show, then one frame is drawn as
// the main loop draws it and the back buffer is read before presenting.
#include "app/main_render_frame.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/dump_frame.h"
#include "app/sdl_host.h"
#include "core/errors.h"
#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "platform/gfx/gl/gl_direct3d.h"

namespace rv3 {
namespace {

using namespace gfx;

// The Direct3D object with a desktop of the asked colour depth: a windowed
// device takes the desktop's format for its back buffer.
class DesktopDepth final : public IDirect3D8 {
 public:
  // Every call is passed to `inner`; only GetAdapterDisplayMode changes what it returns.
  DesktopDepth(IDirect3D8* inner, D3DFORMAT format)
      : inner_(ComPtr<IDirect3D8>::Attach(inner)), format_(format) {}
  UINT GetAdapterCount() override { return inner_->GetAdapterCount(); }
  HRESULT GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER8* id) override {
    return inner_->GetAdapterIdentifier(a, f, id);
  }
  UINT GetAdapterModeCount(UINT a) override { return inner_->GetAdapterModeCount(a); }
  HRESULT EnumAdapterModes(UINT a, UINT m, D3DDISPLAYMODE* mode) override {
    return inner_->EnumAdapterModes(a, m, mode);
  }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* mode) override {
    // The format is replaced only when the call succeeded. With --bits 16 the reported desktop
    // becomes R5G6B5; otherwise it becomes X8R8G8B8.
    HRESULT hr = inner_->GetAdapterDisplayMode(a, mode);
    if (SUCCEEDED(hr)) mode->Format = format_;
    return hr;
  }
  HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD b, D3DPRESENT_PARAMETERS* p,
                       IDirect3DDevice8** d) override {
    return inner_->CreateDevice(a, t, w, b, p, d);
  }

 private:
  // The destructor is private, so the object cannot be deleted from outside the class or built on
  // the stack; it is made with new in RunRenderFrame.
  ~DesktopDepth() override = default;
  ComPtr<IDirect3D8> inner_;
  D3DFORMAT format_;
};

// The back buffer's pixels as 8-bit RGB rows, top row first.
bool ReadBackBuffer(IDirect3DDevice8* device, std::vector<uint8_t>& rgb, UINT& width, UINT& height,
                    std::string& error) {
  ComPtr<IDirect3DSurface8> surface;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  // The || chain stops at the first failure. The surface is locked only when every earlier step
  // succeeded, so the failure path has nothing to unlock.
  if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface.Put())) ||
      FAILED(surface->GetDesc(&desc)) || FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    error = "cannot read the back buffer";
    return false;
  }
  width = desc.Width;
  height = desc.Height;
  // The output is tightly packed at 3 bytes a pixel. The locked rows lie Pitch bytes apart, and
  // Pitch can be wider than a row's pixels.
  rgb.resize(size_t(width) * height * 3);
  for (UINT y = 0; y < height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + ptrdiff_t(y) * locked.Pitch;
    uint8_t* out = rgb.data() + size_t(y) * width * 3;
    for (UINT x = 0; x < width; ++x, out += 3) {
      if (desc.Format == D3DFMT_R5G6B5) {
        // Two bytes form one little-endian 16-bit pixel, 5 bits red, 6 green, 5 blue.
        const unsigned p = unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        // The top bits are repeated into the low bits so full scale maps to 255. Red 31 gives
        // 248|7 = 255, red 16 gives 128|4 = 132, and green 63 gives 252|3 = 255.
        out[0] = uint8_t(r << 3 | r >> 2);
        out[1] = uint8_t(g << 2 | g >> 4);
        out[2] = uint8_t(b << 3 | b >> 2);
      } else {  // B, G, R, X
        // Every format other than R5G6B5 is read as 4 bytes a pixel, stored B, G, R, X; red is
        // taken from the third byte.
        out[0] = row[4 * x + 2];
        out[1] = row[4 * x + 1];
        out[2] = row[4 * x];
      }
    }
  }
  // The copy is finished before unlocking, since pBits is only valid while the lock is held.
  surface->UnlockRect();
  return true;
}

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgb, UINT width, UINT height,
              std::string& error) {
  // fclose runs on every return, including the failure path after libpng jumps back.
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) {
    error = "cannot write " + file;
    return false;
  }
  // If either create call fails, `info` is null and the same failure branch runs. On a write error
  // libpng longjmps to the setjmp, which cleans up and returns false.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + file;
    return false;
  }
  png_init_io(png, out.get());
  // 8 bits a channel RGB with no alpha, matching the rows ReadBackBuffer produces.
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Each row starts width*3 bytes after the previous one, as ReadBackBuffer packed them.
  for (UINT y = 0; y < height; ++y) png_write_row(png, rgb.data() + size_t(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Chooses the window of the asked size (added to the offered sizes when the
// launcher does not offer it), the sequence, and music off.
std::string ChooseFrameSettings(TForm1& form, const RenderFrameRequest& r) {
  LauncherControls& c = form.Controls;
  // The size_t cast also turns a negative sequence into a huge index, so that is refused as well.
  if (size_t(r.Seq) >= c.SceneSeqBox.Items.size())
    return "no sequence file " + std::to_string(r.Seq) + " (data/sceneseq" + std::to_string(r.Seq) + ".txt)";
  c.SceneSeqBox.ItemIndex = r.Seq;
  ChooseWindowed(form);
  const std::string label = std::to_string(r.FrameSize.Width) + "x" + std::to_string(r.FrameSize.Height);
  auto& items = c.DisplayBoxWindowed.Items;
  auto it = std::find(items.begin(), items.end(), label);
  // An unoffered size such as 800x600 is appended to both the labels and WindowedModes. The index
  // chosen below then points at the same size in both lists.
  if (it == items.end()) {
    items.push_back(label);
    form.Controls.WindowedModes.push_back({r.FrameSize.Width, r.FrameSize.Height});
    it = items.end() - 1;
  }
  c.DisplayBoxWindowed.ItemIndex = int(it - items.begin());
  // ClickCheck acts like a click and toggles, so it runs only when the box is checked. Music
  // always ends up off.
  if (c.Sound.Checked) ClickCheck(form, c.Sound);
  return "";
}

}  // namespace

int RunRenderFrame(const std::vector<std::string>& args, const RenderFrameRequest& request) {
  std::unique_ptr<sound::SoundLibrary> sound = StartVideoAndSound();
  if (!sound) return 1;
  // Any Bits other than 16 gives the 32-bit format.
  const D3DFORMAT format = request.Bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  SdlHostSettings settings;
  // No window is shown, and message boxes go to standard error instead of waiting for a click.
  settings.batch = true;
  settings.hidden = true;
  settings.direct3DCreate8 = [format]() -> IDirect3D8* {
    IDirect3D8* gl = CreateOpenGLDirect3D8();
    // A failed OpenGL creation gives nullptr, which host.Open then reports.
    return gl ? new DesktopDepth(gl, format) : nullptr;
  };
  settings.sound = sound.get();
  int status = 0;
  {
    SdlHost host(settings);
    std::string error;
    TForm1 form(host);
    try {
      // Each failure becomes a runtime_error, so one handler below prints it and sets status 1.
      if (!host.Open(error)) throw std::runtime_error(error);
      form.FormCreate(args);
      if (std::string e = ChooseFrameSettings(form, request); !e.empty()) throw std::runtime_error(e);
      form.ApplyLauncherChoices();
      // A time past the show's length is refused before anything is drawn.
      if (request.Time > form.Show.DemoLength)
        throw std::runtime_error(PastTheEndText(request.Seq, request.Time, form.Show.DemoLength));
      MakeDeviceCurrent(form.Device.D3DDevice.Get());
      // The running time is set directly; no clock advances, so the one frame is drawn at exactly
      // request.Time.
      form.Clock.runningTime = request.Time;
      // Colour is cleared to opaque black and depth to 1.0, so pixels that no entry draws come out
      // black.
      form.Device.D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
      form.DrawSequenceEntries();
      std::vector<uint8_t> rgb;
      UINT width = 0, height = 0;
      if (!ReadBackBuffer(form.Device.D3DDevice.Get(), rgb, width, height, error) ||
          !WritePng(request.File, rgb, width, height, error))
        throw std::runtime_error(error);
      form.Shutdown();
    } catch (const FatalStopped&) {
      status = 1;  // the message is on standard error already
    } catch (const RangeError& e) {
      std::fprintf(stderr, "rv3: the frame is abandoned: %s\n", e.what());
      status = 1;
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "rv3: %s\n", e.what());
      status = 1;
    }
    // This runs after each catch as well, so the form is shut down on the error paths too.
    form.Shutdown();
  }
  // It comes after the block's end, so the host and form are destroyed before SDL is shut down.
  SDL_Quit();
  return status;
}

}  // namespace rv3
