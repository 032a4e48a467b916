// The tweak window's commands carried out by the engine's form.
#pragma once

#include "engine/form1.h"
#include "tweak/tweak_commands.h"

namespace rv3 {

inline TweakCommands EngineCommands(TForm1& form) {
  return {[&form](const std::string& prefix) { return form.LoadScenePresets(prefix); },
          [&form] { form.Shutdown(); },
          {}};
}

}  // namespace rv3
