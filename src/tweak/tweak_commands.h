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
};

}  // namespace rv3
