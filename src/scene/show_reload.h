// Reading changed data files again while the show runs. Each file is read by
// the same reader as at start-up into a copy, and the copy replaces the show's
// data only when the whole file was read; a file that fails leaves the show
// with the data it had and reports the reader's message (file, line, text).
// Which files changed is the watch's business (data_folder_watch.h); what the
// tweak window makes of a changed working preset is its own.
#pragma once

#include <string>
#include <vector>

#include "core/device_objects.h"
#include "core/show_data.h"

namespace rv3 {

// A file that failed to read, and the reader's message.
struct ReloadError {
  std::string File;
  std::string Message;
};

struct ReloadReport {
  std::string Folder;                 // as given ("data")
  std::vector<std::string> Reloaded;  // changed files read again and taken, as named
  std::vector<std::string> Settled;   // files read whole with them (the preset set): none is in error
  std::vector<ReloadError> Errors;    // the show keeps its data for these
  bool Presets = false;               // ScenePresets was replaced
  bool Borders = false;
  bool Sequence = false;
  bool Timing = false;
  bool Textures = false;
  bool Changed() const { return Presets || Borders || Sequence || Timing || Textures; }
};

// `changed` are names as the watch gives them ("data/scene2.txt"); the files
// of the show are those of the folder `folder` and of sequence `seq`, others
// are passed over. Textures are made on Device's device, so its context must
// be current.
ReloadReport ReloadShowFiles(ShowData& Show, DeviceObjects& Device, const std::string& folder, int seq,
                             const std::vector<std::string>& changed);

}  // namespace rv3
