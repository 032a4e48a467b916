// Test doubles for what the engine asks of the program around it: a settable
// tick counter, recorded message boxes, a fake window and a sound library that
// records its calls. The graphics object comes from a factory the test sets
// (usually the recording backend).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/host.h"

namespace rv3::testing {

struct ShownMessage {
  std::string text, title;
  MessageIcon icon;
};

class FakeWindow : public DemoWindow {
 public:
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  int ClientWidth() override { return clientWidth; }
  int ClientHeight() override { return clientHeight; }
  int OuterWidth() override { return clientWidth + 2 * frame; }
  int OuterHeight() override { return clientHeight + 2 * frame + titleBar; }
  void SetToolWindowBorder() override { calls.push_back("SetToolWindowBorder"); }
  void SetNoBorder() override { calls.push_back("SetNoBorder"); }
  void SetClientSize(int w, int h) override {
    clientWidth = w;
    clientHeight = h;
    calls.push_back("SetClientSize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void CenterOnDesktop() override { calls.push_back("CenterOnDesktop"); }
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  void HideCursor() override { calls.push_back("HideCursor"); }
  gfx::HWND Handle() override { return this; }

  std::string caption;
  int clientWidth = 346, clientHeight = 229;
  int frame = 0, titleBar = 0;  // outer size = client size unless a test says otherwise
  std::vector<std::string> calls;
};

class FakeSound : public sound::SoundLibrary {
 public:
  uint32_t BASS_GetVersion() override { return Record("BASS_GetVersion"), version; }
  bool BASS_SetBufferLength(float s) override { return Record("BASS_SetBufferLength " + Num(s)), true; }
  bool BASS_Init(int device, uint32_t freq, uint32_t flags, void*) override {
    Record("BASS_Init " + std::to_string(device) + " " + std::to_string(freq) + " " + std::to_string(flags));
    return initOk;
  }
  sound::HSTREAM BASS_StreamCreateFile(bool, const char* file, uint32_t, uint32_t, uint32_t) override {
    Record(std::string("BASS_StreamCreateFile ") + file);
    return stream;
  }
  bool BASS_StreamPreBuf(sound::HSTREAM) override { return Record("BASS_StreamPreBuf"), true; }
  bool BASS_Start() override { return Record("BASS_Start"), startOk; }
  bool BASS_StreamPlay(sound::HSTREAM, bool flush, uint32_t) override {
    return Record(std::string("BASS_StreamPlay ") + (flush ? "flush" : "noflush")), playOk;
  }
  bool BASS_ChannelSetPosition(sound::HSTREAM, uint32_t ms) override {
    return Record("BASS_ChannelSetPosition " + std::to_string(ms)), true;
  }
  bool BASS_Update() override { return Record("BASS_Update"), updateOk; }
  float BASS_GetCPU() override { return Record("BASS_GetCPU"), cpu; }
  bool BASS_Pause() override { return Record("BASS_Pause"), true; }
  bool BASS_Stop() override { return Record("BASS_Stop"), true; }
  bool BASS_Free() override { return Record("BASS_Free"), true; }

  // Calls other than BASS_Update, in order.
  std::vector<std::string> calls;
  int updates = 0;
  uint32_t version = 0x00080001;  // 1.8
  bool initOk = true, startOk = true, playOk = true;
  bool updateOk = true;  // false: the output has gone away
  sound::HSTREAM stream = 1;
  float cpu = 1.5f;

 private:
  void Record(const std::string& c) {
    if (c == "BASS_Update")
      ++updates;
    else
      calls.push_back(c);
  }
  static std::string Num(float f) { return std::to_string(f); }
};

class FakeHost : public Host {
 public:
  uint32_t GetTickCount() override {
    uint32_t t = ticks;
    ticks += autoAdvance;
    return t;
  }
  void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }
  // A stop's message in its own words; its cause kept apart.
  void ShowStopMessage(const std::string& text, const std::string& cause, const std::string& title) override {
    messages.push_back({text, title, MessageIcon::Warning});
    stopCauses.push_back(cause);
  }
  int ScreenWidth() override { return screenWidth; }
  std::string NoAudioOutput() override { return noAudioOutput; }
  gfx::HWND ForegroundWindow() override { return &window; }
  gfx::IDirect3D8* Direct3DCreate8(uint32_t) override { return d3dFactory ? d3dFactory() : nullptr; }
  sound::SoundLibrary& Sound() override { return sound; }
  DemoWindow& Window() override { return window; }

  uint32_t ticks = 1000;
  uint32_t autoAdvance = 0;  // added after every read of the tick counter
  int screenWidth = 1024;
  std::string noAudioOutput;  // not empty: the machine has no audio output
  std::function<gfx::IDirect3D8*()> d3dFactory;
  std::vector<ShownMessage> messages;
  std::vector<std::string> stopCauses;  // the cause shown under each stop's message
  FakeWindow window;
  FakeSound sound;
};

}  // namespace rv3::testing
