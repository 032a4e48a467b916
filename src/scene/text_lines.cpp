// Line reading and typed line conversion for the data-file loaders.
#include "scene/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/errors.h"
#include "scene/number_text.h"

namespace rv3 {

LineReader::LineReader(std::string_view text, std::string fileName)
    : text_(text), fileName_(std::move(fileName)) {}

// The line count rises even when reading past the end, so an error on a missing line names the
// line after the last one. A last line with no line end runs to the end of the text.
std::string_view LineReader::ReadLine() {
  ++line_;
  if (Eof()) return {};
  std::size_t end = text_.find('\n', pos_);
  std::string_view line;
  if (end == std::string_view::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
  } else {
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
  }
  // Drops the CR of a CR LF end. The file is read in binary mode, so the CR is still there at this
  // point.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Past the end, ReadLine gives an empty line, which ends the loop. An empty or all-comment text
// therefore returns an empty line.
std::string_view LineReader::SkipCommentHeader() {
  std::string_view line;
  do {
    line = ReadLine();
  } while (line.substr(0, 2) == "//");
  return line;
}

// The message takes the number of the line read last. ToFloat and ToInt must be called before the
// next ReadLine, or the wrong line is named.
void LineReader::Fail(std::string_view line, const std::string& problem) const {
  throw ConversionError(fileName_, line_, std::string(line), problem);
}

float LineReader::ToFloat(std::string_view line) const {
  float value = 0;
  if (!TryReadFloat(line, value)) {
    const std::string comma = WithDecimalComma(line);
    Fail(line, comma.empty() ? "is not a number" : "is not a number: numbers use a decimal comma, " + comma);
  }
  return value;
}

int32_t LineReader::ToInt(std::string_view line, int64_t min, int64_t max) const {
  int32_t value = 0;
  if (!TryReadInt(line, value)) Fail(line, "is not an integer");
  if (value < min || value > max) {
    Fail(line, "is not between " + std::to_string(min) + " and " + std::to_string(max));
  }
  return value;
}

float LineReader::ReadFloat() { return ToFloat(ReadLine()); }

int32_t LineReader::ReadInt(int64_t min, int64_t max) { return ToInt(ReadLine(), min, max); }

int ReadTextFile(const std::string& path, std::string& text) {
  text.clear();
  // errno is cleared so an old value is not returned. EIO is used when fopen or fread fails
  // without setting errno.
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return errno != 0 ? errno : EIO;
  char buf[16384];
  for (;;) {
    const std::size_t got = std::fread(buf, 1, sizeof buf, file.get());
    text.append(buf, got);
    // A short read means either the end of the file or an error. The ferror check below tells them
    // apart, and the text read so far is kept.
    if (got < sizeof buf) break;
  }
  if (std::ferror(file.get())) return errno != 0 ? errno : EIO;
  return 0;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace rv3
