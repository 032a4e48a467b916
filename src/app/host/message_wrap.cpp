// Word wrapping of message box text.
#include "app/host/message_wrap.h"

#include <algorithm>
#include <vector>

namespace rv3 {
namespace {

// An average character of the boxes' font is about 7 pixels wide; the frame,
// icon and margins take about 120.
constexpr int kCharWidth = 7, kFrameWidth = 120;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

void WrapLine(std::string line, size_t columns, std::string& out) {
  while (line.size() > columns) {
    size_t cut = line.rfind(' ', columns);
    if (cut == std::string::npos || cut == 0) {
      out += line.substr(0, columns) + '\n';
      line.erase(0, columns);
      continue;
    }
    const size_t end = line.find_last_not_of(' ', cut);  // blanks at a break go
    out += line.substr(0, end == std::string::npos ? 0 : end + 1) + '\n';
    line.erase(0, std::min(line.size(), line.find_first_not_of(' ', cut)));
  }
  out += line;
}

}  // namespace

int MessageColumns(int displayWidth) {
  return std::clamp((displayWidth - kFrameWidth) / kCharWidth, 30, 100);
}

std::string WrapMessage(const std::string& text, int columns) {
  const size_t width = size_t(std::max(columns, 1));
  std::string out;
  const std::vector<std::string> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    WrapLine(lines[i], width, out);
  }
  return out;
}

}  // namespace rv3
