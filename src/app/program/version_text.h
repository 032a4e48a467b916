// What `rv3 --version` prints: the program's name and version, then the
// version of each library it runs with (as the library reports it at run time
// where it can, else as it was when rv3 was built).
#pragma once

#include <string>

namespace rv3 {

inline constexpr const char* kProgramVersion = "1.00.5b";

std::string VersionText();

}  // namespace rv3
