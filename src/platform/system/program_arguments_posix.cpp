// The arguments as the system passes them.
#include "platform/system/program_arguments.h"

namespace rv3 {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

}  // namespace rv3
