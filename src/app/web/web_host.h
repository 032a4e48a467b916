// The Host of the browser's player: the page's clock (with an offset, so the
// show can start at a running time, or stand still there), its canvas as the
// demo window through SDL, and message boxes that become the page's message.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "core/host.h"

namespace rv3 {

class WebHost final : public Host, public DemoWindow {
 public:
  // `onMessage` shows a message on the page (title, text); `bits` is the
  // desktop's colour depth (16 or 32).
  WebHost(sound::SoundLibrary& sound, std::function<void(const std::string&, const std::string&)> onMessage,
          int bits);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Opens the canvas as an OpenGL window; false with the reason in error.
  bool Open(std::string& error);
  // Keeps the window's size the canvas's size on the page.
  void FollowCanvasSize();
  // The clock stands still from now on.
  void HoldClock();
  // Moves the clock on by `ms`.
  void AdvanceClock(uint32_t ms);

  // Host
  uint32_t GetTickCount() override;
  void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
  int ScreenWidth() override;
  gfx::HWND ForegroundWindow() override { return window_; }
  gfx::IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) override;
  sound::SoundLibrary& Sound() override { return sound_; }
  DemoWindow& Window() override { return *this; }

  // DemoWindow: the canvas keeps the size the page gives it.
  void SetCaption(const std::string& utf8) override;
  int ClientWidth() override;
  int ClientHeight() override;
  int OuterWidth() override { return ClientWidth(); }
  int OuterHeight() override { return ClientHeight(); }
  void SetToolWindowBorder() override {}
  void SetNoBorder() override {}
  void SetClientSize(int, int) override {}
  void CenterOnDesktop() override {}
  void Show() override {}
  void Hide() override {}
  void HideCursor() override {}
  gfx::HWND Handle() override { return window_; }

 private:
  double NowMs() const;

  sound::SoundLibrary& sound_;
  std::function<void(const std::string&, const std::string&)> onMessage_;
  SDL_Window* window_ = nullptr;
  std::string caption_;
  double offsetMs_ = 0;
  double frozenAt_ = -1;  // the clock's reading while it stands still
  int bits_;
};

}  // namespace rv3
