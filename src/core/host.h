// What the engine needs from the program around it: the tick counter, message
// boxes, the demo window, the graphics and sound layers. The application fills
// it with the real platform; tests fill it with fakes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/device.h"
#include "platform/sound/sound_library.h"

namespace rv3 {

enum class MessageIcon { None, Warning };

// The launcher/demo window as the engine drives it.
class DemoWindow {
 public:
  virtual ~DemoWindow() = default;
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual int ClientWidth() = 0;
  virtual int ClientHeight() = 0;
  // Outer size including the frame, as the window manager reports it.
  virtual int OuterWidth() = 0;
  virtual int OuterHeight() = 0;
  virtual void SetToolWindowBorder() = 0;
  virtual void SetNoBorder() = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void CenterOnDesktop() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void HideCursor() = 0;
  virtual gfx::HWND Handle() = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // Milliseconds, wrapping at 2^32.
  virtual uint32_t GetTickCount() = 0;
  // A modal message box with one OK button; returns when it is dismissed.
  virtual void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) = 0;
  // A stop's message box: `text` in its own words and, on a line of its own
  // under them, `cause`, the line the log has before the stop. Where message
  // boxes are written to standard error, the cause comes first, as in the log.
  virtual void ShowStopMessage(const std::string& text, const std::string& cause, const std::string& title) {
    ShowMessage(cause.empty() ? text : text + "\n\n" + cause, title, MessageIcon::Warning);
  }
  // Width in pixels of the primary display.
  virtual int ScreenWidth() = 0;
  // Why the machine has no audio output, in a few words; empty when it has
  // one or cannot tell.
  virtual std::string NoAudioOutput() { return ""; }
  // The window in the foreground now (for the sound library's init).
  virtual gfx::HWND ForegroundWindow() = 0;
  // Null when no graphics object can be made.
  virtual gfx::IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) = 0;
  virtual sound::SoundLibrary& Sound() = 0;
  virtual DemoWindow& Window() = 0;
};

}  // namespace rv3
