// A name as the system's shell reads it back, for commands rv3 prints for
// the author to paste: quoted POSIX-style where needed
// (shell_word_posix.cpp), or in double quotes for Windows' shells
// (shell_word_windows.cpp).
#pragma once

#include <string>

namespace rv3 {

// `text` as one word of the shell: as it is when it holds only plain
// characters, else quoted.
std::string ShellWord(const std::string& text);

}  // namespace rv3
