// Choosing the data and log folders, and entering them. Where the program
// and the user's folders are is the system's business
// (platform/system/program_places.h).
#include "app/program/data_folders.h"

#include <system_error>

#include "core/utf8_path.h"
#include "platform/system/program_places.h"
#include "scene/data_file_names.h"

namespace rv3 {
namespace fs = std::filesystem;

namespace {

bool HoldsData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / kDataFolder, ec);
}

fs::path StateFolder(const FolderSearch& search) {
  // The XDG rule: a relative $XDG_STATE_HOME is ignored.
  if (!search.StateHome.empty() && PathFromUtf8(search.StateHome).is_absolute())
    return PathFromUtf8(search.StateHome) / "rv3";
  return PathFromUtf8(search.Home) / ".local" / "state" / "rv3";
}

}  // namespace

std::optional<std::string> TakeDataOption(std::vector<std::string>& args, std::string& error) {
  std::optional<std::string> folder;
  for (size_t i = 0; i < args.size();) {
    if (args[i] != "--data") {
      ++i;
      continue;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = "--data needs a folder";
      return std::nullopt;
    }
    if (folder) {
      error = "--data is given twice";
      return std::nullopt;
    }
    folder = args[i + 1];
    args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
  }
  return folder;
}

FolderSearch ProcessFolderSearch(std::optional<std::string> dataOption) {
  FolderSearch search;
  std::error_code ec;
  search.Working = fs::current_path(ec);
  search.DataOption = std::move(dataOption);
  for (const fs::path& installed : {DataBesideProgram(), DataAtInstallPrefix()})
    if (!installed.empty()) search.BundledShow.push_back(installed);
  search.StateHome = UserStateHome();
  search.Home = UserHome();
  return search;
}

DataFolders ChooseDataFolders(const FolderSearch& search) {
  const fs::path base =
      search.DataOption ? (search.Working / *search.DataOption).lexically_normal() : search.Working;
  DataFolders chosen{base, base / "debug.txt", false};
  std::error_code ec;
  // A --data folder that is not there is a mistake to report, not a reason to
  // play another show.
  if (HoldsData(base) || (search.DataOption && !fs::is_directory(base, ec))) return chosen;
  for (const fs::path& candidate : search.BundledShow) {
    if (!HoldsData(candidate)) continue;
    chosen.Root = candidate.lexically_normal();
    chosen.LogFile = StateFolder(search) / "debug.txt";
    chosen.Bundled = true;
    return chosen;
  }
  return chosen;  // no show anywhere: the start reports the missing files from here
}

std::string EnterDataFolders(const DataFolders& folders) {
  std::error_code ec;
  if (!fs::is_directory(folders.Root, ec)) return "--data: no folder " + folders.Root.string();
  fs::create_directories(folders.LogFile.parent_path(), ec);
  if (ec)
    return "cannot create the log folder " + folders.LogFile.parent_path().string() + ": " + ec.message();
  fs::current_path(folders.Root, ec);
  if (ec) return "cannot enter " + folders.Root.string() + ": " + ec.message();
  return "";
}

std::vector<std::string> FolderLogLines(const DataFolders& folders) {
  return {"data folder: " + (folders.Root / kDataFolder).string() +
              (folders.Bundled ? " (the installed show)" : ""),
          "log file: " + folders.LogFile.string()};
}

}  // namespace rv3
