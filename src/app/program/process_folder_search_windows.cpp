// Where rv3 looks on Windows: the show unpacked beside rv3.exe (the zip's
// layout); the logs of that show in %LOCALAPPDATA%\rv3 when rv3 was started
// from another folder.
#include <windows.h>

#include <cstdlib>
#include <system_error>

#include "app/program/data_folders.h"

namespace rv3 {
namespace fs = std::filesystem;

FolderSearch ProcessFolderSearch(std::optional<std::string> dataOption) {
  FolderSearch search;
  std::error_code ec;
  search.Working = fs::current_path(ec);
  search.DataOption = std::move(dataOption);
  wchar_t program[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, program, DWORD(std::size(program)));
  if (n > 0) search.BundledShow.push_back(fs::path(std::wstring(program, n)).parent_path());
  if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA")) search.StateHome = fs::path(local).string();
  if (const wchar_t* profile = _wgetenv(L"USERPROFILE")) search.Home = fs::path(profile).string();
  return search;
}

}  // namespace rv3
