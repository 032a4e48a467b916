// Live reload in tweak mode: watches the data folder and, when a file of the
// running show changes, reads it again into the show (show_reload.h) or its
// reactions (show_reactions.h), logs
// what it took or why it could not, and tells the tweak window; numbers in the
// files that point at nothing are logged as they appear. Frames and
// the clock are not touched: the next frame draws the new data at the same
// running time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/device_objects.h"
#include "core/engine_sink.h"
#include "core/launcher_controls.h"
#include "core/screen_state.h"
#include "core/show_data.h"
#include "render/show_reactions.h"
#include "scene/data_folder_watch.h"
#include "tweak/form2.h"

namespace rv3 {

// The engine's parts that a reload reads and writes.
struct ReloadParts {
  ShowData& Show;
  DeviceObjects& Device;               // textures are made again on its device
  ScreenState& Screen;                 // the letterbox follows a new ratio
  EngineSink& Log;                     // what was taken, and why a file was not
  const ListControl& SceneSeqBox;      // its chosen entry is the running sequence
  const bool& Stopping;                // set when the program ends: nothing more is read
  ShowReactions* Reactions = nullptr;  // the presets' side files, read again when they change
};

class LiveReload {
 public:
  // `watch` should have been started before the show's files were read, so
  // that an edit made during the start is not missed. `makeDeviceCurrent`
  // runs before textures are made again.
  LiveReload(ReloadParts engine, TForm2& form2, std::function<void()> makeDeviceCurrent,
             DataFolderWatch watch);

  // Once per turn of the application's loop; checks the folder when the
  // interval has passed.
  void Poll(uint32_t now);
  // A file the program wrote itself.
  void Acknowledge(const std::string& file) { watch_.Acknowledge(file); }

 private:
  void ApplyLetterbox();
  // The side files among `changed` read again, every one of them after the
  // presets or borders changed; each goes into `report` as taken or failed.
  void ReloadSideFiles(const std::vector<std::string>& changed, ReloadReport& report);
  std::vector<std::string> CurrentWarnings() const;

  ReloadParts engine_;
  TForm2& form2_;
  std::function<void()> makeDeviceCurrent_;
  DataFolderWatch watch_;
};

}  // namespace rv3
