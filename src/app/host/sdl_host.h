// The real Host: SDL's tick counter and message boxes, the SDL window that is
// first the launcher and then the demo window, the graphics object and the
// sound library. In batch mode message boxes go to standard error instead of
// waiting for a click; a hidden host never shows its window (single frames).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "core/host.h"

namespace rv3 {

// The start-up of every command that opens an SdlHost: the heap's reuse of
// large blocks, SDL's video subsystem, the OpenGL driver kept loaded, and
// the sound library (nothing opened yet). Null when video does not start,
// after "rv3: cannot start the video system: " and SDL's reason on standard
// error; SDL_Quit is then the caller's to skip.
std::unique_ptr<sound::SoundLibrary> StartVideoAndSound();

struct SdlHostSettings {
  bool batch = false;   // message boxes to standard error
  bool hidden = false;  // the window is never shown
  int width = 346, height = 229;
  std::function<gfx::IDirect3D8*()> direct3DCreate8;
  sound::SoundLibrary* sound = nullptr;
  // The tick counter; SDL's milliseconds when empty. Headless renders set
  // the time of each frame through it.
  std::function<uint32_t()> ticks;
};

class SdlHost final : public Host, public DemoWindow {
 public:
  explicit SdlHost(SdlHostSettings settings);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the (hidden) OpenGL window; false with the reason in error.
  bool Open(std::string& error);
  SDL_Window* window() const { return window_; }
  bool batch() const { return settings_.batch; }

  // Host
  uint32_t GetTickCount() override;
  void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
  // The box shows the cause under the message; in batch mode "rv3: " and the
  // cause come on a line before the message's.
  void ShowStopMessage(const std::string& text, const std::string& cause, const std::string& title) override;
  int ScreenWidth() override;
  std::string NoAudioOutput() override;
  gfx::HWND ForegroundWindow() override;
  gfx::IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) override;
  sound::SoundLibrary& Sound() override { return *settings_.sound; }
  DemoWindow& Window() override { return *this; }

  // DemoWindow
  void SetCaption(const std::string& utf8) override;
  int ClientWidth() override;
  int ClientHeight() override;
  int OuterWidth() override;
  int OuterHeight() override;
  void SetToolWindowBorder() override;
  void SetNoBorder() override;
  void SetClientSize(int width, int height) override;
  void CenterOnDesktop() override;
  void Show() override;
  void Hide() override;
  void HideCursor() override;
  gfx::HWND Handle() override { return window_; }

 private:
  SdlHostSettings settings_;
  SDL_Window* window_ = nullptr;
  std::string caption_;
};

}  // namespace rv3
