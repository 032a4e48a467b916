// Writing the site into a temporary folder and renaming it into place.
#include "app/publish/site_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <system_error>

#include "app/web/show_manifest.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace fs = std::filesystem;

namespace {

std::string Problem(const std::string& what, const fs::path& path, const std::error_code& ec) {
  return what + " " + path.string() + ": " + ec.message();
}

// A new empty folder beside `place`, its name starting with "." + place's
// name and `tag`, readable by a web server; empty when it cannot be made.
fs::path MakeFolderBeside(const fs::path& place, const std::string& tag, std::string& error) {
  std::random_device random;
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(random()));
    std::string name = ".";
    name.append(place.filename().string()).append(tag).append(suffix);
    const fs::path folder = place.parent_path() / name;
    if (fs::create_directory(folder, ec)) return folder;
    if (ec) break;  // not a name taken by another folder: a folder that cannot be written
  }
  error = "cannot write in " + place.parent_path().string() + ": " +
          (ec ? ec.message() : std::string("no free temporary name"));
  return {};
}

// The files a site written before holds that its manifest does not name as
// written by rv3 --web, relative to the site and sorted.
std::vector<std::string> FilesNotWritten(const fs::path& out, const ShowManifest& manifest) {
  std::set<std::string> written = {std::string(kSiteShowFolder) + "/" + kManifestName};
  for (const ManifestFile& f : manifest.Files) written.insert(std::string(kSiteShowFolder) + "/" + f.Name);
  if (manifest.PlayerFiles.empty())  // a site from before the manifest named them
    written.insert(std::begin(kPlayerFiles), std::end(kPlayerFiles));
  written.insert(manifest.PlayerFiles.begin(), manifest.PlayerFiles.end());
  std::vector<std::string> others;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(out, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const bool folder = fs::is_directory(it->symlink_status(ec));
    if (folder && !fs::is_empty(it->path(), ec)) continue;  // its files are looked at one by one
    const std::string name = it->path().lexically_relative(out).generic_string();
    if (!written.count(name)) others.push_back(folder ? name + "/" : name);
  }
  if (ec) others.push_back("(a part that cannot be read: " + ec.message() + ")");
  std::sort(others.begin(), others.end());
  return others;
}

std::string CheckExistingOut(const fs::path& out, bool replace) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(out, ec))) return "";
  if (!fs::is_directory(fs::symlink_status(out, ec)))
    return out.string() + " exists and is not a folder; give a new folder for the site";
  if (fs::is_empty(out, ec)) return "";
  const fs::path manifestFile = out / kSiteShowFolder / kManifestName;
  std::string text;
  ShowManifest manifest;
  if (ReadTextFile(manifestFile.string(), text) != 0 ||
      !ParseShowManifest(text, manifestFile.string(), manifest).empty())
    return out.string() +
           " is not empty and is not a site rv3 --web wrote; give a new or empty folder, so that nothing in "
           "it is lost";
  const std::vector<std::string> others = FilesNotWritten(out, manifest);
  if (others.empty() || replace) return "";
  constexpr size_t kNamed = 10;
  std::string names;
  for (size_t i = 0; i < others.size() && i < kNamed; ++i) names += (i ? ", " : "") + others[i];
  if (others.size() > kNamed) names += " and " + std::to_string(others.size() - kNamed) + " more";
  return out.string() + " holds files rv3 --web did not write: " + names +
         "; move them out of it, or give --replace to replace the folder and lose them";
}

// Fills the temporary folder; returns what went wrong, or an empty text.
std::string Fill(const SiteRequest& r, const fs::path& site, SiteWritten& written) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(r.Player, ec)) {
    if (entry.path().filename() == kSiteShowFolder) continue;  // the player's own bundled show
    fs::copy(entry.path(), site / entry.path().filename(), fs::copy_options::recursive, ec);
    if (ec) return Problem("cannot copy", entry.path(), ec);
  }
  if (ec) return Problem("cannot read", r.Player, ec);
  ShowManifest manifest;
  manifest.Sequence = kPublishedSequence;
  manifest.Recording = r.Recording;
  for (auto it = fs::recursive_directory_iterator(site, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (!fs::is_directory(it->symlink_status(ec)))
      manifest.PlayerFiles.push_back(it->path().lexically_relative(site).generic_string());
  if (ec) return Problem("cannot read", site, ec);
  std::sort(manifest.PlayerFiles.begin(), manifest.PlayerFiles.end());
  const fs::path show = site / kSiteShowFolder;
  for (const ShowFile& f : r.Files) {
    const fs::path target = show / f.Published;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Problem("cannot create", target.parent_path(), ec);
    fs::copy_file(r.ShowRoot / f.Source, target, ec);
    if (ec) return Problem("cannot copy", r.ShowRoot / f.Source, ec);
    manifest.Files.push_back({f.Published, fs::file_size(target, ec)});
    if (ec) return Problem("cannot read", target, ec);
  }
  for (const MadeFile& f : r.Made) {
    const fs::path target = show / f.Published;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Problem("cannot create", target.parent_path(), ec);
    std::ofstream made(target, std::ios::binary);
    made << f.Bytes;
    made.close();
    if (!made) return "cannot write " + target.string();
    manifest.Files.push_back({f.Published, f.Bytes.size()});
  }
  const fs::path manifestFile = show / kManifestName;
  fs::create_directories(show, ec);
  std::ofstream stream(manifestFile, std::ios::binary);
  stream << ShowManifestText(manifest);
  stream.close();
  if (!stream) return "cannot write " + manifestFile.string();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    ++written.FileCount;
    written.Bytes += entry.file_size(ec);
  }
  return ec ? Problem("cannot read", site, ec) : "";
}

// Puts `site` at `out`, moving a site there before aside first and removing
// it once the new one is in place.
std::string MoveIntoPlace(const fs::path& site, const fs::path& out) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(out, ec))) {
    fs::rename(site, out, ec);
    return ec ? Problem("cannot rename the new site to", out, ec) : "";
  }
  std::string error;
  const fs::path old = MakeFolderBeside(out, ".old", error);
  if (old.empty()) return error;
  // The new name was reserved by making the folder; Windows renames a folder
  // only to a name that is free, so it goes again just before the rename.
  std::error_code ignored;
  fs::remove(old, ignored);
  fs::rename(out, old, ec);
  if (ec) return Problem("cannot move aside", out, ec);
  fs::rename(site, out, ec);
  if (ec) {
    fs::rename(old, out, ignored);
    return Problem("cannot rename the new site to", out, ec);
  }
  fs::remove_all(old, ec);
  return "";
}

}  // namespace

bool IsPlayerFolder(const fs::path& folder) {
  std::error_code ec;
  for (const char* name : kPlayerFiles)
    if (!fs::is_regular_file(folder / name, ec)) return false;
  return true;
}

SiteWritten WriteSite(const SiteRequest& r) {
  SiteWritten written;
  const fs::path out = fs::absolute(r.Out).lexically_normal();
  const fs::path place = out.has_filename() ? out : out.parent_path();  // "site/" names the folder site
  // A site inside the player's folder would be copied into itself.
  std::error_code ec;
  const fs::path player = fs::weakly_canonical(r.Player, ec), within = fs::weakly_canonical(place, ec);
  if (std::mismatch(player.begin(), player.end(), within.begin(), within.end()).first == player.end()) {
    written.Error = place.string() + " is inside the web player's folder " + r.Player.string() +
                    "; give a folder outside it";
    return written;
  }
  if (written.Error = CheckExistingOut(place, r.Replace); !written.Error.empty()) return written;
  const fs::path site = MakeFolderBeside(place, ".new", written.Error);
  if (site.empty()) return written;
  written.Error = Fill(r, site, written);
  if (written.Error.empty()) written.Error = MoveIntoPlace(site, place);
  if (!written.Error.empty()) {
    std::error_code ignored;
    fs::remove_all(site, ignored);
    written.FileCount = 0;
    written.Bytes = 0;
  }
  return written;
}

}  // namespace rv3
