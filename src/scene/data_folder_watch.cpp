// Polling the data folder's modification times. Portable (no inotify) and
// cheap: the bundled show has a few dozen files, listed a few times a second.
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
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    Stamp stamp{it->last_write_time(fileError), it->file_size(fileError)};
    if (fileError) continue;  // gone between the listing and the look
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
  Stamp stamp{fs::last_write_time(path, ec), 0};
  if (!ec) stamp.size = fs::file_size(path, ec);
  if (ec)
    seen_.erase(name);
  else
    seen_[name] = stamp;
}

}  // namespace rv3
