// A word for Windows' shells: backslashes and drive colons as they are,
// double quotes around a word with spaces or the shells' own characters.
#include "platform/system/shell_word.h"

namespace rv3 {

std::string ShellWord(const std::string& text) {
  if (!text.empty() && text.find_first_of(" \t&|<>^%\"'();") == std::string::npos) return text;
  return "\"" + text + "\"";
}

}  // namespace rv3
