// Notices files of the data folder that were changed, added or removed, by
// comparing each file's modification time and size with the last check. A
// check reads only the folder's listing and runs at most once per interval;
// between checks a call costs one comparison of the tick count. Reading the
// changed files again is the caller's business (show_reload.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/system/file_stamp.h"

namespace rv3 {

class DataFolderWatch {
 public:
  // `folder` as the loaders name it ("data"); the names reported are
  // folder + "/" + file name, as the loaders spell them. `now` starts the
  // first interval; the files present now count as seen.
  DataFolderWatch(std::string folder, uint32_t now, uint32_t intervalMs = 250);

  // The files whose time or size differ from the last check, or that came or
  // went since, sorted by name; nothing while the interval has not passed.
  std::vector<std::string> Poll(uint32_t now);
  // Takes a file's present state as seen, so that a change the program made
  // itself (a preset saved from the tweak window) is not reported. `path` may
  // be spelled any way that leads into the folder.
  void Acknowledge(const std::filesystem::path& path);

  uint32_t IntervalMs() const { return intervalMs_; }

 private:
  using Stamp = FileStamp;
  std::map<std::string, Stamp> Scan() const;

  std::string folder_;
  uint32_t intervalMs_;
  uint32_t lastCheck_;
  std::map<std::string, Stamp> seen_;
};

}  // namespace rv3
