// Line-by-line reading of the scene data files as the loaders need it: LF or
// CR LF line ends, an empty line for every read past the end (the loaders then
// meet a conversion error, not a crash), the comment header, and the typed
// line readers that throw ConversionError with file, line number and text.
// Also the whole-file read that turns an I/O failure into an error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rv3 {

class LineReader {
 public:
  // `fileName` only names the file in error messages.
  LineReader(std::string_view text, std::string fileName);

  // True once every character has been read.
  bool Eof() const { return pos_ >= text_.size(); }
  // The next line without its line end; an empty line past the end.
  std::string_view ReadLine();
  // Reads lines until one does not begin with "//" and returns that line.
  std::string_view SkipCommentHeader();
  // Number of the line read last, counted from 1.
  int LineNumber() const { return line_; }
  const std::string& FileName() const { return fileName_; }

  // The next line as a float, or as an integer within [min, max]. Throw
  // ConversionError naming this file, the line and its text.
  float ReadFloat();
  int32_t ReadInt(int64_t min, int64_t max);
  // Converts a line already read (the current line) the same way.
  float ToFloat(std::string_view line) const;
  int32_t ToInt(std::string_view line, int64_t min, int64_t max) const;

  // A ConversionError for the current line.
  [[noreturn]] void Fail(std::string_view line, const std::string& problem) const;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::string fileName_;
};

// Reads the whole file. Returns 0, or the error code (errno) of the failed
// open or read; an error after part of the file leaves that part in `text`.
int ReadTextFile(const std::string& path, std::string& text);

// True when something of that name exists (a file, or a folder, which then
// fails to read with an error code).
bool FileExists(const std::string& path);

}  // namespace rv3
