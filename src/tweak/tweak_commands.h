// What the tweak window asks of the engine beyond the show's data and the
// clock: reading the preset files again, and ending the program.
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
};

}  // namespace rv3
