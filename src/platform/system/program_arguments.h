// The command line's arguments after the program's name, in UTF-8: as they
// come on Linux (program_arguments_posix.cpp); on Windows from the wide
// command line, so that file names in any script survive
// (program_arguments_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace rv3 {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace rv3
