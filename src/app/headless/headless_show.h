// A show drawn without showing a window, one frame at each running time asked
// for. The hidden SdlHost's tick counter is set to the time and the engine's
// main loop draws the frame exactly as it does live (clear, every sequence
// entry, effects, frame overlay); the frame it presents is handed to a
// capture function instead of the window. Used by --render-frame and
// --export, so that both give the same picture at the same time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host/sdl_host.h"
#include "app/program/command_line.h"
#include "engine/form1.h"

namespace rv3 {

class HeadlessShow {
 public:
  // Called at each presented frame with the device that drew it; its back
  // buffer holds the frame.
  using Capture = std::function<void(gfx::IDirect3DDevice8& device)>;

  // `sound` comes from StartVideoAndSound; `bits` is the desktop's colour
  // depth that the windowed device takes (16 or 32).
  HeadlessShow(sound::SoundLibrary& sound, int bits, Capture capture);
  ~HeadlessShow();
  HeadlessShow(const HeadlessShow&) = delete;
  HeadlessShow& operator=(const HeadlessShow&) = delete;

  // Opens the hidden window, reads the data folder, chooses sequence `seq`
  // in a window of `size` with music off and initialises the show, with the
  // sequence's recording played over it as `live` chooses. Throws
  // std::runtime_error with the message (ConversionError naming the file,
  // line and text of a recording that does not read), or FatalStopped after
  // a data or device error whose message is already on standard error.
  void Start(const std::vector<std::string>& args, int seq, Size size, const RecordingChoice& live = {});

  // Draws the frame at running time `ms`. False when the engine abandoned it
  // (a value out of range, named in the log) and nothing was presented.
  bool DrawAt(uint32_t ms);

  TForm1& Form() { return form_; }
  // The device the engine draws through (for read-backs of its own).
  gfx::IDirect3DDevice8* Device() const;
  void Shutdown() { form_.Shutdown(); }

 private:
  uint32_t ticks_ = 0;
  int presented_ = 0;
  Capture capture_;
  gfx::IDirect3DDevice8* inner_ = nullptr;  // owned by the form's device wrapper
  SdlHost host_;
  TForm1 form_;
};

}  // namespace rv3
