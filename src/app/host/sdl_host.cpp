// SDL behind the engine's Host and DemoWindow.
#include "app/host/sdl_host.h"

#include <cstdio>

#include "app/host/message_wrap.h"
#include "platform/gfx/gl/gl_driver.h"
#include "platform/sound/sdl_sound_library.h"
#include "platform/system/memory_reuse.h"

namespace rv3 {

std::unique_ptr<sound::SoundLibrary> StartVideoAndSound() {
  ReuseFreedMemory();
  // SDL_Init returns 0 on success, and the || short-circuits, so the OpenGL driver is pinned only
  // once video is up. On either failure nothing else is started and the caller gets null.
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !gfx::PinOpenGLDriver()) {
    std::fprintf(stderr, "rv3: cannot start the video system: %s\n", SDL_GetError());
    return nullptr;
  }
  // This is reached only when video and the driver both started; it makes the library without
  // opening any audio yet.
  return sound::CreateSdlSoundLibrary();
}

SdlHost::SdlHost(SdlHostSettings settings) : settings_(std::move(settings)) {}

SdlHost::~SdlHost() {
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlHost::Open(std::string& error) {
  gfx::PinOpenGLDriver();  // a missing driver is reported when the device is made
  // The window is created hidden and only appears through Show, which a hidden host skips. The
  // caption set before Open is used as its first title.
  window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings_.width, settings_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) error = std::string("cannot open the window: ") + SDL_GetError();
  return window_ != nullptr;
}

// A non-empty ticks function replaces SDL's counter entirely, so headless renders see only the
// times it returns.
uint32_t SdlHost::GetTickCount() { return settings_.ticks ? settings_.ticks() : SDL_GetTicks(); }

void SdlHost::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) {
  if (!settings_.batch) {
    const Uint32 flags = icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    // The box gets the window as its parent only while that window is shown; a hidden or unopened
    // window gives it no parent.
    SDL_Window* parent = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) ? window_ : nullptr;
    // Only the box text is wrapped; the standard error line below prints the text as given. When
    // ScreenWidth fails and returns 0, MessageColumns still gives at least 30 columns.
    const std::string shown = WrapMessage(text, MessageColumns(ScreenWidth()));
    // A return of 0 means the box was shown, so the function is done. Any failure falls through to
    // standard error, the same as batch mode.
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), shown.c_str(), parent) == 0) return;
  }
  // Batch mode, or no way to show a box: the message must still be seen.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

void SdlHost::ShowStopMessage(const std::string& text, const std::string& cause, const std::string& title) {
  // Only batch mode with a non-empty cause is handled here. ShowMessage then writes "title: text"
  // to standard error after the "rv3: cause" line.
  if (cause.empty() || !settings_.batch) return Host::ShowStopMessage(text, cause, title);
  std::fprintf(stderr, "rv3: %s\n", cause.c_str());
  ShowMessage(text, title, MessageIcon::Warning);
}

int SdlHost::ScreenWidth() {
  SDL_DisplayMode mode;
  // This asks for display 0's desktop mode. A failure gives 0, which the wrap's column count
  // treats as its narrowest case.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return mode.w;
}

std::string SdlHost::NoAudioOutput() {
  // Asked once, before the launcher shows; the music's own start opens the
  // audio system again when it is wanted.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio driver starts: ") + SDL_GetError();
  // Only an explicit count of 0 is reported. A -1, or any device, gives an empty string, meaning
  // audio looks usable.
  const int outputs = SDL_GetNumAudioDevices(0);  // -1: the driver cannot list them
  // The driver's name is read before the subsystem quits, while SDL still has a current driver to
  // name.
  std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return outputs == 0 ? "the audio driver " + driver + " lists no output device" : "";
}

gfx::HWND SdlHost::ForegroundWindow() {
  SDL_Window* focus = SDL_GetKeyboardFocus();
  // The window with keyboard focus wins, which may be another SDL window; with no focused window
  // this host's own window is returned.
  return focus ? focus : window_;
}

gfx::IDirect3D8* SdlHost::Direct3DCreate8(uint32_t sdkVersion) {
  // Only SDK version 120 with a factory set gets a device object; anything else returns null, as a
  // failed creation.
  if (sdkVersion != 120 || !settings_.direct3DCreate8) return nullptr;
  return settings_.direct3DCreate8();
}

void SdlHost::SetCaption(const std::string& utf8) {
  // An unchanged caption skips the SDL call. The caption is kept even before Open, so the window
  // is created with it.
  if (utf8 == caption_) return;
  caption_ = utf8;
  if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

int SdlHost::ClientWidth() {
  int w = 0;
  if (window_) SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int SdlHost::ClientHeight() {
  int h = 0;
  if (window_) SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

// A window that is never shown has no frame on any desktop: headless renders
// draw the same picture whatever the system's window decorations.
int SdlHost::OuterWidth() {
  if (settings_.hidden) return ClientWidth();
  int left = 0, right = 0;
  // left and right start at 0, so without a window only the client width counts.
  if (window_) SDL_GetWindowBordersSize(window_, nullptr, &left, nullptr, &right);
  return ClientWidth() + left + right;
}

int SdlHost::OuterHeight() {
  if (settings_.hidden) return ClientHeight();
  int top = 0, bottom = 0;
  if (window_) SDL_GetWindowBordersSize(window_, &top, nullptr, &bottom, nullptr);
  return ClientHeight() + top + bottom;
}

void SdlHost::SetToolWindowBorder() {
  if (window_) SDL_SetWindowBordered(window_, SDL_TRUE);
}

void SdlHost::SetNoBorder() {
  if (window_) SDL_SetWindowBordered(window_, SDL_FALSE);
}

void SdlHost::SetClientSize(int width, int height) {
  if (window_) SDL_SetWindowSize(window_, width, height);
}

void SdlHost::CenterOnDesktop() {
  if (window_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlHost::Show() {
  // A hidden host never shows its window, though Hide and the size calls still act on it.
  if (window_ && !settings_.hidden) SDL_ShowWindow(window_);
}

void SdlHost::Hide() {
  if (window_) SDL_HideWindow(window_);
}

void SdlHost::HideCursor() {
  // In a hidden host the cursor is left as it is.
  if (!settings_.hidden) SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace rv3
