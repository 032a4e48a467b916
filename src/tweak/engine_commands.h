// The tweak window's commands carried out on the engine's parts: the preset
// files read again into the show, reporting through the engine's sink, the
// engine's own way of ending, and the whole-show view's music following the
// running time and the view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/engine_sink.h"
#include "core/show_data.h"
#include "engine/form1.h"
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

// Every command on Form1, the music of the whole-show view included.
inline TweakCommands EngineCommands(TForm1& form) {
  TweakCommands commands = EngineCommands(form.Show, form, [&form] { form.Shutdown(); });
  commands.TimeJumped = [&form](uint32_t runningTime) { form.TweakMusicJumped(runningTime); };
  commands.ViewChanged = [&form] { form.FollowTweakView(); };
  return commands;
}

}  // namespace rv3
