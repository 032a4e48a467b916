// Finding the launcher's fonts: through fontconfig on Linux
// (font_lookup_fontconfig.cpp); on Windows among the system's fonts, or else
// the ones shipped in the fonts folder beside the program
// (font_lookup_windows.cpp).
#pragma once

#include <string>

namespace rv3 {

// A font file for a pattern such as "Times New Roman:bold:italic"; empty
// when there is none.
std::string FindFontFile(const std::string& pattern);

}  // namespace rv3
