// Where rv3 looks on Linux: the installed show beside the program's prefix
// (/proc/self/exe's ../share/rv3), then at the install prefix; the logs of
// the installed show under $XDG_STATE_HOME or ~/.local/state.
#include <cstdlib>
#include <system_error>

#include "app/program/data_folders.h"

#ifndef RV3_INSTALL_DATADIR
#define RV3_INSTALL_DATADIR "/usr/local/share/rv3"
#endif

namespace rv3 {
namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

FolderSearch ProcessFolderSearch(std::optional<std::string> dataOption) {
  FolderSearch search;
  std::error_code ec;
  search.Working = fs::current_path(ec);
  search.DataOption = std::move(dataOption);
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) search.BundledShow.push_back(program.parent_path().parent_path() / "share" / "rv3");
  search.BundledShow.emplace_back(RV3_INSTALL_DATADIR);
  search.StateHome = Environment("XDG_STATE_HOME");
  search.Home = Environment("HOME");
  return search;
}

}  // namespace rv3
