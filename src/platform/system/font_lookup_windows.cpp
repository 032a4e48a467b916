// The launcher's fonts on Windows (see font_lookup.h): the system's own
// files of the family in the pattern, else a font of the same cut shipped in
// the fonts folder beside rv3.exe.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/system/font_lookup.h"
#include "platform/system/program_places.h"

namespace rv3 {
namespace {
namespace fs = std::filesystem;

// A family's files: regular, bold, italic, bold italic; the system's names,
// then the shipped stand-ins (DejaVu Sans for Verdana, Liberation Serif for
// Times New Roman, DejaVu Sans Mono for Lucida Console), which have the same
// widths or near them.
struct FontFamily {
  std::string_view name;
  std::string_view system[4];
  std::string_view shipped[4];
};
constexpr FontFamily kFamilies[] = {
    {"Verdana",
     {"verdana.ttf", "verdanab.ttf", "verdanai.ttf", "verdanaz.ttf"},
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"Times New Roman",
     {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"},
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"Lucida Console",
     {"lucon.ttf", "lucon.ttf", "lucon.ttf", "lucon.ttf"},
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
    {"monospace",
     {"consola.ttf", "consolab.ttf", "consolai.ttf", "consolaz.ttf"},
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
};

fs::path SystemFontFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
  return n == 0 ? fs::path() : fs::path(std::wstring(buffer, n)) / "Fonts";
}

std::string Utf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

std::string FindFontFile(const std::string& pattern) {
  // "Family one,Family two:bold:italic": the families in order of choice.
  const std::string families = pattern.substr(0, pattern.find(':'));
  const bool bold = pattern.find(":bold") != std::string::npos;
  const bool italic = pattern.find(":italic") != std::string::npos;
  const int cut = (bold ? 1 : 0) + (italic ? 2 : 0);
  for (size_t start = 0; start <= families.size();) {
    const size_t end = std::min(families.find(',', start), families.size());
    const std::string_view family = std::string_view(families).substr(start, end - start);
    start = end + 1;
    for (const FontFamily& f : kFamilies) {
      if (f.name != family) continue;
      std::error_code ec;
      const fs::path system = SystemFontFolder() / f.system[cut];
      if (fs::is_regular_file(system, ec)) return Utf8(system);
      const fs::path shipped = ProgramFile().parent_path() / "fonts" / f.shipped[cut];
      if (fs::is_regular_file(shipped, ec)) return Utf8(shipped);
    }
  }
  return {};
}

}  // namespace rv3
