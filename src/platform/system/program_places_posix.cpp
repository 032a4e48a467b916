// Where rv3 lives on Linux: the program from /proc/self/exe, its installed
// data at ../share/rv3 from there and at the install prefix (see
// program_places.h).
#include <system_error>

#include "platform/system/environment.h"
#include "platform/system/program_places.h"

#ifndef RV3_INSTALL_DATADIR
#define RV3_INSTALL_DATADIR "/usr/local/share/rv3"
#endif

namespace rv3 {
namespace fs = std::filesystem;

fs::path ProgramFile() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program;
}

fs::path DataBesideProgram() {
  const fs::path program = ProgramFile();
  return program.empty() ? fs::path() : program.parent_path().parent_path() / "share" / "rv3";
}

fs::path DataAtInstallPrefix() { return RV3_INSTALL_DATADIR; }

std::string UserStateHome() { return EnvironmentVariable("XDG_STATE_HOME"); }

std::string UserHome() { return EnvironmentVariable("HOME"); }

}  // namespace rv3
