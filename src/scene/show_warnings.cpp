// Finding the numbers that point at nothing, and the lines that hold them.
// The line numbers follow the readers' layouts: a preset block is six lines
// (label, base value, formula, two oscillator values, separator); a sequence
// has seven lines from its title to its first entry, and each entry is nine
// lines (eight fields and a separator).
#include "scene/show_warnings.h"

#include <algorithm>
#include <cmath>

#include "core/scene_types.h"
#include "scene/data_file_names.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace {

constexpr int kPresetBlockLines = 6;
constexpr int kSeqLinesFromTitleToFirstEntry = 8;
constexpr int kSeqEntryLines = 9;

// The number of the first line after the comment header, and the number of
// lines; 0 and 0 when the file cannot be read.
struct FileShape {
  int FirstLine = 0;
  int Lines = 0;
};

FileShape ShapeOf(const std::string& file) {
  std::string text;
  if (ReadTextFile(file, text) != 0) return {};
  LineReader in(text, file);
  in.SkipCommentHeader();
  FileShape shape{in.LineNumber(), in.LineNumber()};
  while (!in.Eof()) {
    in.ReadLine();
    shape.Lines = in.LineNumber();
  }
  return shape;
}

std::string Where(const std::string& file, int line) {
  return line > 0 ? file + ", line " + std::to_string(line) + ": " : file + ": ";
}

std::string TextureRange(int count) { return "(textures 0 to " + std::to_string(count - 1) + ")"; }

// The label without its type tag ("byte overlay1 texture" -> "overlay1 texture").
std::string Name(const std::string& label) {
  const std::size_t space = label.find(' ');
  return space == std::string::npos ? label : label.substr(space + 1);
}

// The highest texture number the parameter takes as a byte: its rounded base
// value, or the top of its oscillation.
long HighestNumber(const TScene1ParamInterface& p) {
  double top = p.BaseVal;
  const double y = p.Osc2;
  if (p.OscForm >= 1 && p.OscForm <= 4)
    top += std::fabs(y);
  else if (p.OscForm >= 5 && p.OscForm <= 6)
    top += std::max(0.0, y);
  if (!(std::fabs(top) < 1e9)) return 0;  // a range error, named when the frame is drawn
  const long n = std::lround(top);
  return p.OscForm >= 1 && p.OscForm <= 6 ? std::clamp(n, 0L, 255L) : std::labs(n);
}

void TextureGap(const ShowData& Show, const std::string& folder, std::vector<std::string>& out) {
  const int count = Show.TextureCount;
  for (int n = count + 1; n < kMaxTextures; ++n) {
    const std::string file = TextureFileName(n, folder);
    if (!FileExists(file)) continue;
    out.push_back(file + ": not loaded: " + TextureFileName(count, folder) +
                  " is missing, and the first missing number ends the textures " + TextureRange(count));
    return;
  }
}

void TexturesPastTheSet(const ShowData& Show, const std::string& folder, const std::vector<int>& params,
                        std::vector<std::string>& out) {
  const int count = Show.TextureCount;
  if (count == 0) return;  // the start stops without textures
  for (std::size_t n = 0; n < Show.ScenePresets.size() && n < Show.PresetCount; ++n) {
    const std::string file = PresetFileName(int(n), folder);
    FileShape shape;
    bool shaped = false;
    for (int k : params) {
      const TScene1ParamInterface& p = Show.ScenePresets[n][std::size_t(k)];
      const long highest = HighestNumber(p);
      if (highest < count || highest > 255) continue;
      if (!shaped) {
        shape = ShapeOf(file);
        shaped = true;
      }
      const int line = shape.FirstLine + k * kPresetBlockLines + 1;
      const std::string where = Where(file, line <= shape.Lines ? line : 0);
      const std::string name = Name(p.Label);
      if (p.OscForm >= 1 && p.OscForm <= 6)
        out.push_back(where + name + " swings up to " + std::to_string(highest) + ", past the textures " +
                      TextureRange(count) + "; texture 0 is drawn there");
      else
        out.push_back(where + name + " " + std::to_string(highest) + " does not exist " +
                      TextureRange(count) + "; texture 0 is drawn");
    }
  }
}

void PresetsPastTheSet(const ShowData& Show, const std::string& folder, int seq,
                       std::vector<std::string>& out) {
  const int count = Show.PresetCount;
  if (count == 0) return;  // the start already says that no preset was found
  const std::string file = SequenceFileName(seq, folder);
  FileShape shape;
  bool shaped = false;
  for (std::size_t i = 0; i < Show.SceneSeq.size(); ++i) {
    const int preset = Show.SceneSeq[i].PresetIndex;
    if (preset < count) continue;
    if (!shaped) {
      shape = ShapeOf(file);
      shaped = true;
    }
    const int line = shape.FirstLine + kSeqLinesFromTitleToFirstEntry + int(i) * kSeqEntryLines;
    out.push_back(Where(file, shape.FirstLine > 0 ? line : 0) + "preset " + std::to_string(preset) +
                  " does not exist (presets 0 to " + std::to_string(count - 1) + "); preset 0 is drawn");
  }
}

}  // namespace

std::vector<std::string> ShowWarnings(const ShowData& Show, const std::string& folder, int seq,
                                      const std::vector<int>& textureParams) {
  std::vector<std::string> out;
  TextureGap(Show, folder, out);
  TexturesPastTheSet(Show, folder, textureParams, out);
  PresetsPastTheSet(Show, folder, seq, out);
  return out;
}

std::vector<std::string> NewWarnings(const std::vector<std::string>& before,
                                     const std::vector<std::string>& now) {
  std::vector<std::string> added;
  for (const std::string& w : now)
    if (std::find(before.begin(), before.end(), w) == before.end()) added.push_back(w);
  return added;
}

}  // namespace rv3
