// The tweak window's commands carried out on the engine's parts: the preset
// files read again into the show, reporting through the engine's sink, and
// the engine's own way of ending. The program adds the music's commands
// (app/engine_tweak.cpp); nothing here takes the whole engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/engine_sink.h"
#include "core/show_data.h"
#include "scene/preset_file.h"
#include "tweak/tweak_commands.h"

namespace rv3 {

inline TweakCommands EngineCommands(ShowData& Show, EngineSink& Sink, std::function<void()> Shutdown) {
  return {[&Show, &Sink](const std::string& prefix) { return LoadScenePresets(Show, Sink, prefix); },
          std::move(Shutdown),
          {},
          {},
          {}};
}

}  // namespace rv3
