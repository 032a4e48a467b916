// What the tweak window asks of the engine beyond the show's data and the
// clock: reading the preset files again, ending the program, and keeping the
// music in step with the timeline's jumps, pause, loop and view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rv3 {

struct TweakCommands {
  // Reads prefix + n + ".txt" into the show's presets; returns how many. A
  // file that cannot be read ends the run (FatalStopped).
  std::function<uint8_t(const std::string& prefix)> LoadScenePresets;
  // Ends the program in order.
  std::function<void()> Shutdown;
  // Told of every file the window wrote (may be empty): a change the program
  // made itself is not read back as an author's edit.
  std::function<void(const std::string& file)> FileSaved;
  // The running time was moved (the clock's startTime has moved already):
  // where the music plays, it jumps with it. May be empty.
  std::function<void(uint32_t runningTime)> TimeJumped;
  // The view, pause or loop range of the TweakView changed: the engine
  // starts, stops, pauses or resumes the music to match. May be empty.
  std::function<void()> ViewChanged;
};

}  // namespace rv3
