// Setting an environment variable of the test process, on any system (POSIX
// setenv in env_var_posix.cpp; Windows' _putenv_s in env_var_windows.cpp).
#pragma once

namespace rv3::testing {

// Sets `name` to `value`; when `overwrite` is false, a variable already set
// (and not empty) keeps its value.
void SetEnv(const char* name, const char* value, bool overwrite);

}  // namespace rv3::testing
