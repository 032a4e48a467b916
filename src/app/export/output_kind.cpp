// Which writer OUT's name asks for, and the frame names of a PNG sequence.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/export/media_writer.h"

namespace rv3 {
namespace {

std::string LowerEnding(const std::string& file) {
  const size_t dot = file.find_last_of('.');
  const size_t slash = file.find_last_of('/');
  // A dot before the last slash belongs to a folder name, so "out.d/frames" has no ending and is
  // rejected by OutputKindOf.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = file.substr(dot);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}

// Where the one frame-number field (%d or %0Nd) of a pattern starts and ends;
// npos when there is none, more than one, or another per cent field.
std::pair<size_t, size_t> NumberField(const std::string& pattern) {
  std::pair<size_t, size_t> field{std::string::npos, std::string::npos};
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    // "%%" is a literal per cent sign and is skipped, not taken as a field.
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
    // j - i is one more than the number of digits, so at most two digits fit ("%05d" gives 3,
    // "%005d" gives 4 and is rejected); a trailing '%', any other conversion such as "%s", or a
    // second number field all make the whole pattern invalid.
    if (j >= pattern.size() || pattern[j] != 'd' || j - i > 3 || field.first != std::string::npos)
      return {std::string::npos, std::string::npos};
    // The field's end is one past the 'd'.
    field = {i, j + 1};
    i = j;
  }
  return field;
}

}  // namespace

std::optional<OutputKind> OutputKindOf(const std::string& file, std::string& error) {
  const std::string ending = LowerEnding(file);
  if (ending == ".mp4") return OutputKind::Mp4;
  if (ending == ".mkv") return OutputKind::Matroska;
  if (ending == ".mov") return OutputKind::QuickTime;
  if (ending == ".webm") return OutputKind::WebM;
  if (ending == ".png") {
    // The field may sit anywhere in the name, folders included.
    if (NumberField(file).first != std::string::npos) return OutputKind::PngSequence;
    error = "cannot export to " + file +
            ": a PNG sequence needs one frame number in its name, for example frames/%05d.png";
    return std::nullopt;
  }
  error = "cannot export to " + file + ": the name must end in .mp4, .mkv, .mov, .webm or %05d.png";
  return std::nullopt;
}

std::string FrameFileName(const std::string& pattern, long long index) {
  const auto [begin, end] = NumberField(pattern);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i == begin) {
      // For "%05d" the field spans 4 characters, so the 2 between '%' and 'd' give width 5 and
      // index 7 becomes "00007"; plain "%d" spans 2 and gets width 0, so no padding.
      const int width = end - begin > 2 ? std::stoi(pattern.substr(begin + 1, end - begin - 2)) : 0;
      char number[48];
      std::snprintf(number, sizeof number, "%0*lld", width, index);
      out += number;
      // end - 1 because the loop's ++i then steps past the field.
      i = end - 1;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace rv3
