// SetEnv with setenv (see env_var.h).
#include <cstdlib>

#include "support/env_var.h"

namespace rv3::testing {

void SetEnv(const char* name, const char* value, bool overwrite) { setenv(name, value, overwrite ? 1 : 0); }

}  // namespace rv3::testing
