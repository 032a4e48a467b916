// A Host for runs without a window: steady-clock ticks, message boxes written
// to standard error (never waiting), a window that does nothing, a sound
// library that accepts every call and plays nothing, and the graphics object
// from an optional factory. Used by the command-line modes of the program.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "core/host.h"

namespace rv3 {

class NullDemoWindow : public DemoWindow {
 public:
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  int ClientWidth() override { return width; }
  int ClientHeight() override { return height; }
  int OuterWidth() override { return width; }
  int OuterHeight() override { return height; }
  void SetToolWindowBorder() override {}
  void SetNoBorder() override {}
  void SetClientSize(int w, int h) override {
    width = w;
    height = h;
  }
  void CenterOnDesktop() override {}
  void Show() override {}
  void Hide() override {}
  void HideCursor() override {}
  gfx::HWND Handle() override { return this; }

  std::string caption;
  int width = 640, height = 480;
};

// Succeeds at everything, as version 1.8; streams have handle 1.
class SilentSoundLibrary : public sound::SoundLibrary {
 public:
  uint32_t BASS_GetVersion() override { return 0x00080001; }
  bool BASS_SetBufferLength(float) override { return true; }
  bool BASS_Init(int, uint32_t, uint32_t, void*) override { return true; }
  sound::HSTREAM BASS_StreamCreateFile(bool, const char*, uint32_t, uint32_t, uint32_t) override { return 1; }
  bool BASS_StreamPreBuf(sound::HSTREAM) override { return true; }
  bool BASS_Start() override { return true; }
  bool BASS_StreamPlay(sound::HSTREAM, bool, uint32_t) override { return true; }
  bool BASS_ChannelSetPosition(sound::HSTREAM, uint32_t) override { return true; }
  bool BASS_Update() override { return true; }
  float BASS_GetCPU() override { return 0; }
  bool BASS_Pause() override { return true; }
  bool BASS_Stop() override { return true; }
  bool BASS_Free() override { return true; }
};

class ConsoleHost : public Host {
 public:
  // Message boxes go to `messages` (standard error by default).
  ConsoleHost();
  explicit ConsoleHost(std::ostream& messages);

  uint32_t GetTickCount() override;
  // Writes "title: text" (or the text alone without a title) and a line end.
  void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
  // "rv3: " and the cause on a line before the message's.
  void ShowStopMessage(const std::string& text, const std::string& cause, const std::string& title) override;
  int ScreenWidth() override { return screenWidth; }
  gfx::HWND ForegroundWindow() override { return window.Handle(); }
  // From Direct3DFactory; null without one.
  gfx::IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) override;
  sound::SoundLibrary& Sound() override { return sound; }
  DemoWindow& Window() override { return window; }

  std::function<gfx::IDirect3D8*()> Direct3DFactory;
  int screenWidth = 1024;
  NullDemoWindow window;
  SilentSoundLibrary sound;

 private:
  std::ostream& messages_;
};

}  // namespace rv3
