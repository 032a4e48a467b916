// The process's environment variables, in UTF-8: as they come on POSIX
// systems (environment_posix.cpp); on Windows from the wide environment, so
// that a folder name in any script survives (environment_windows.cpp).
#pragma once

#include <string>

namespace rv3 {

// The value of `name`; empty when it is not set.
std::string EnvironmentVariable(const char* name);

}  // namespace rv3
