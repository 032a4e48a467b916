// SetEnv with _putenv_s (see env_var.h).
#include <cstdlib>

#include "support/env_var.h"

namespace rv3::testing {

void SetEnv(const char* name, const char* value, bool overwrite) {
  const char* now = std::getenv(name);
  if (overwrite || !now || !*now) _putenv_s(name, value);
}

}  // namespace rv3::testing
