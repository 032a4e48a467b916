// Polling the data folder's modification times: no inotify, one listing and
// one look at each file's stamp a few times a second (the bundled show has 20 files).
#include "scene/data_folder_watch.h"

#include <system_error>

namespace rv3 {
namespace fs = std::filesystem;

DataFolderWatch::DataFolderWatch(std::string folder, uint32_t now, uint32_t intervalMs)
    : folder_(std::move(folder)), intervalMs_(intervalMs), lastCheck_(now), seen_(Scan()) {}

std::map<std::string, DataFolderWatch::Stamp> DataFolderWatch::Scan() const {
  std::map<std::string, Stamp> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    Stamp stamp;
    if (ReadFileStamp(it->path(), stamp))
      files.emplace(folder_ + "/" + it->path().filename().string(), stamp);
  }
  return files;
}

std::vector<std::string> DataFolderWatch::Poll(uint32_t now) {
  if (now - lastCheck_ < intervalMs_) return {};
  lastCheck_ = now;
  std::map<std::string, Stamp> current = Scan();
  std::vector<std::string> changed;
  auto a = seen_.begin();
  auto b = current.begin();
  // Both maps are sorted by name: one merge finds changed, new and gone files.
  while (a != seen_.end() || b != current.end()) {
    if (b == current.end() || (a != seen_.end() && a->first < b->first)) {
      changed.push_back((a++)->first);
    } else if (a == seen_.end() || b->first < a->first) {
      changed.push_back((b++)->first);
    } else {
      if (!(a->second == b->second)) changed.push_back(a->first);
      ++a, ++b;
    }
  }
  seen_ = std::move(current);
  return changed;
}

void DataFolderWatch::Acknowledge(const fs::path& path) {
  std::error_code ec;
  if (!fs::equivalent(path.parent_path().empty() ? fs::path(".") : path.parent_path(), folder_, ec) || ec)
    return;
  const std::string name = folder_ + "/" + path.filename().string();
  Stamp stamp;
  if (ReadFileStamp(path, stamp))
    seen_[name] = stamp;
  else
    seen_.erase(name);
}

}  // namespace rv3
