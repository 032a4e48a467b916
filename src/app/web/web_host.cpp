// The browser's Host on SDL's canvas window and the page's clock.
#include "app/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/web/desktop_depth.h"
#include "platform/gfx/gl/gl_direct3d.h"

namespace rv3 {

WebHost::WebHost(sound::SoundLibrary& sound,
                 std::function<void(const std::string&, const std::string&)> onMessage, int bits)
    : sound_(sound), onMessage_(std::move(onMessage)), bits_(bits) {}

WebHost::~WebHost() {
  if (window_) SDL_DestroyWindow(window_);
}

// The window starts at the canvas's CSS size, and at least 1 by 1 when the canvas has no size yet.
bool WebHost::Open(std::string& error) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  window_ = SDL_CreateWindow("rv3", 0, 0, std::max(1, int(w)), std::max(1, int(h)),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window_) error = std::string("cannot open the window: ") + SDL_GetError();
  return window_ != nullptr;
}

// Resizes the canvas's drawing buffer and the SDL window only when the rounded CSS size differs,
// so a call each frame does nothing while the size stays the same. Before Open it does nothing.
void WebHost::FollowCanvasSize() {
  if (!window_) return;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const int w = std::max(1, int(std::lround(cssW))), h = std::max(1, int(std::lround(cssH)));
  int canvasW = 0, canvasH = 0;
  emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
  if (w != canvasW || h != canvasH) {
    emscripten_set_canvas_element_size("#canvas", w, h);
    SDL_SetWindowSize(window_, w, h);
  }
}

// frozenAt_ below zero means the clock runs.
double WebHost::NowMs() const { return frozenAt_ >= 0 ? frozenAt_ : emscripten_get_now(); }

// A second call keeps the first reading, since NowMs then returns frozenAt_.
void WebHost::HoldClock() { frozenAt_ = NowMs(); }

// The offset adds to a held reading too, so a clock that stands still can be stepped forward.
void WebHost::AdvanceClock(uint32_t ms) { offsetMs_ += ms; }

uint32_t WebHost::GetTickCount() {
  // Keeps only the low 32 bits, so the count wraps to 0 after 2^32 ms.
  return static_cast<uint32_t>(static_cast<uint64_t>(NowMs() + offsetMs_) & 0xFFFFFFFFu);
}

// The icon is ignored. The message goes to stderr and, when a handler was given, to the page.
void WebHost::ShowMessage(const std::string& text, const std::string& title, MessageIcon) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (onMessage_) onMessage_(title, text);
}

int WebHost::ScreenWidth() {
  // 0 when the page reports no screen width.
  return EM_ASM_INT({ return (window.screen && window.screen.width) ? window.screen.width : 0; });
}

gfx::IDirect3D8* WebHost::Direct3DCreate8(uint32_t sdkVersion) {
  // Any other version gets nullptr. The OpenGL device is wrapped so that the desktop reports the
  // format of bits_.
  if (sdkVersion != 120) return nullptr;
  return WithDesktopDepth(gfx::CreateOpenGLDirect3D8(), bits_);
}

void WebHost::SetCaption(const std::string& utf8) {
  // An unchanged caption skips the call into the page, and the page's Module.rv3Caption is called
  // only when it exists.
  if (utf8 == caption_) return;
  caption_ = utf8;
  EM_ASM(
      {
        if (Module.rv3Caption) Module.rv3Caption(UTF8ToString($0));
      },
      caption_.c_str());
}

int WebHost::ClientWidth() {
  int w = 0;
  // 0 until Open has made the window.
  if (window_) SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int WebHost::ClientHeight() {
  int h = 0;
  if (window_) SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

}  // namespace rv3
