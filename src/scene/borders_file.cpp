// Reading data/sceneparamborders.txt.
#include "scene/borders_file.h"

#include <algorithm>

#include "scene/data_file_names.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {

namespace {

// Only trailing blanks are trimmed and only ASCII letters are lowered, so "NumberOfTextures  "
// matches while " numberoftextures" does not and goes on to be read as a float.
bool IsTextureCountKeyword(std::string_view line) {
  std::string lower(TrimRight(line));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
  return lower == "numberoftextures";
}

}  // namespace

// The first block's label is the line SkipCommentHeader returns; every later block reads its own
// label first, then lower border, upper border, category and separator.
void ParseParamBorders(std::string_view text, const std::string& fileName, uint8_t textureCount,
                       TScene1ParamBorders& borders) {
  LineReader in(text, fileName);
  std::string_view line = in.SkipCommentHeader();
  for (int i = 0; i < kParamCount; ++i) {
    TScene1ParamBorder& row = borders[i];
    if (i > 0) line = in.ReadLine();
    row.Label.assign(TrimRight(line));
    row.MinVal = in.ReadFloat();
    line = in.ReadLine();
    // The arithmetic is done in int, so textureCount 8 gives 7 and textureCount 0 gives -1 instead
    // of a wrapped byte.
    row.MaxVal = IsTextureCountKeyword(line) ? static_cast<float>(int{textureCount} - 1) : in.ToFloat(line);
    row.Category.assign(TrimRight(in.ReadLine()));
    in.ReadLine();  // separator
  }
}

bool LoadParamBorders(ShowData& Show, EngineSink& Sink, const std::string& prefix) {
  const std::string fileName = TextFileName(prefix);
  if (!FileExists(fileName)) return false;
  Sink.LogLine("loading params border file: " + fileName);
  std::string text;
  // The file is read before the result is checked, so the log shows "reading comment headers" even
  // when reading failed.
  const int code = ReadTextFile(fileName, text);
  Sink.LogLine("reading comment headers");
  if (code != 0) return false;
  ParseParamBorders(text, fileName, Show.TextureCount, Show.ParamBorders);
  Sink.LogLine("finished loading params border file");
  return true;
}

}  // namespace rv3
