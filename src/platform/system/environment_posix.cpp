// The environment as the C library holds it.
#include <cstdlib>

#include "platform/system/environment.h"

namespace rv3 {

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace rv3
