// The Direct3D object of the OpenGL backend: SDL's displays as adapters,
// each display mode offered in both back-buffer formats, and device creation
// that first insists on an accelerated GL context and then takes any. A
// fullscreen device never changes the display's mode.
#include "platform/gfx/gl/gl_direct3d.h"

#include <SDL.h>
#include "platform/gfx/gl/gl_api.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/gl/gl_driver.h"

namespace rv3::gfx {
namespace gl {
namespace {

struct Adapter {
  std::string name;
  std::vector<D3DDISPLAYMODE> modes;
};

D3DFORMAT FormatOfBits(int bits) { return bits >= 24 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5; }

[[maybe_unused]] bool IsSoftwareRenderer(const char* renderer) {
  if (!renderer) return true;
  std::string r = renderer;
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SVGA3D"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

class GlDirect3D final : public IDirect3D8 {
 public:
  GlDirect3D() {
    int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
      Adapter a;
      const char* name = SDL_GetDisplayName(d);
      a.name = name ? name : "display";
      std::vector<std::pair<int, int>> seen;
      std::vector<SDL_DisplayMode> sdl;
      int n = SDL_GetNumDisplayModes(d);
      for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(d, i, &m) == 0 && m.w > 0 && m.h > 0) sdl.push_back(m);
      }
      SDL_DisplayMode desk;
      if (sdl.empty() && SDL_GetDesktopDisplayMode(d, &desk) == 0 && desk.w > 0 && desk.h > 0)
        sdl.push_back(desk);
      for (const auto& m : sdl) {
        // The back buffer is ours, so every size comes in both formats.
        for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
          a.modes.push_back(
              {static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate), f});
      }
      adapters_.push_back(std::move(a));
    }
  }

  UINT GetAdapterCount() override { return static_cast<UINT>(adapters_.size()); }

  HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* id) override {
    if (adapter >= adapters_.size() || !id) return D3DERR_INVALIDCALL;
    std::memset(id, 0, sizeof *id);
    std::snprintf(id->Driver, sizeof id->Driver, "%s", kGlEs ? "WebGL 2" : "OpenGL 3.3");
    std::snprintf(id->Description, sizeof id->Description, "%s", adapters_[adapter].name.c_str());
    return D3D_OK;
  }

  UINT GetAdapterModeCount(UINT adapter) override {
    return adapter < adapters_.size() ? static_cast<UINT>(adapters_[adapter].modes.size()) : 0;
  }

  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override {
    if (adapter >= adapters_.size() || mode >= adapters_[adapter].modes.size() || !out)
      return D3DERR_INVALIDCALL;
    *out = adapters_[adapter].modes[mode];
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
    if (adapter >= adapters_.size() || !out) return D3DERR_INVALIDCALL;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &m) != 0) return D3DERR_NOTAVAILABLE;
    *out = {static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate),
            FormatOfBits(SDL_BITSPERPIXEL(m.format))};
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    auto* window =
        static_cast<SDL_Window*>(params && params->hDeviceWindow ? params->hDeviceWindow : focusWindow);
    if (adapter >= adapters_.size() || !params || !window) return D3DERR_INVALIDCALL;
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return D3DERR_INVALIDCALL;
    bool hardware = (behaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0;

#if RV3_GL_ES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, hardware ? 1 : -1);
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) return D3DERR_NOTAVAILABLE;
    auto context = std::make_shared<GlContext>(window, ctx);
    if (!context->MakeCurrent()) return D3DERR_NOTAVAILABLE;
#if !RV3_GL_ES  // a WebGL2 context is ES 3.0 whatever draws it
    if (epoxy_gl_version() < 33 ||
        (hardware && IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))))
      return D3DERR_NOTAVAILABLE;  // the context goes with `context`
#endif

    if (!params->Windowed) {
      // The display keeps its mode: the window covers it, and Present scales
      // the back buffer of the chosen size onto it, keeping its shape.
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(static_cast<int>(adapter), &bounds) == 0)
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      SDL_GL_SetSwapInterval(1);  // fullscreen presents wait for the retrace
    } else {
      SDL_GL_SetSwapInterval(0);
    }
    GlDevice* d = GlDevice::Create(context, *params, behaviorFlags);
    if (!d) return D3DERR_NOTAVAILABLE;
    *device = d;
    return D3D_OK;
  }

 private:
  ~GlDirect3D() override = default;
  std::vector<Adapter> adapters_;
};

}  // namespace
}  // namespace gl

IDirect3D8* CreateOpenGLDirect3D8() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  PinOpenGLDriver();  // devices made later may still fail, with their own error
  return new gl::GlDirect3D();
}

void MakeDeviceCurrent(IDirect3DDevice8* device) {
  if (auto* d = dynamic_cast<gl::GlDevice*>(device)) d->MakeCurrent();
}

void InvalidateStateCache(IDirect3DDevice8* device) {
  if (auto* d = dynamic_cast<gl::GlDevice*>(device)) d->InvalidateStateCache();
}

uint32_t TakeGlError(IDirect3DDevice8* device) {
  auto* d = dynamic_cast<gl::GlDevice*>(device);
  if (!d || !d->MakeCurrent()) return 0;
  const GLenum first = glGetError();
  // GL keeps one flag per kind of error; clear them all.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return first;
}

}  // namespace rv3::gfx
