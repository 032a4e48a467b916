// Where rv3 lives on Windows: rv3.exe from GetModuleFileNameW, the show
// unpacked beside it (the zip's layout), the user's state in %LOCALAPPDATA%
// (see program_places.h).
#include <windows.h>

#include <iterator>

#include "platform/system/environment.h"
#include "platform/system/program_places.h"

namespace rv3 {
namespace fs = std::filesystem;

fs::path ProgramFile() {
  wchar_t program[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, program, DWORD(std::size(program)));
  return n == 0 ? fs::path() : fs::path(std::wstring(program, n));
}

fs::path DataBesideProgram() {
  const fs::path program = ProgramFile();
  return program.empty() ? fs::path() : program.parent_path();
}

fs::path DataAtInstallPrefix() { return {}; }

std::string UserStateHome() { return EnvironmentVariable("LOCALAPPDATA"); }

std::string UserHome() { return EnvironmentVariable("USERPROFILE"); }

}  // namespace rv3
