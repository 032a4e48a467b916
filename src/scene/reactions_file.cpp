// Each block's lines come after any comment lines before them; the ranges are
// checked here, so that a reaction read from a file always names a parameter,
// a source and a finite amount and times.
#include "scene/reactions_file.h"

#include <array>
#include <cmath>

#include "platform/system/disk_sync.h"
#include "scene/data_file_names.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {

namespace {

// The names in ReactionSource's order: ReactionSourceName indexes this table by the enum's value
// and ParseReactionsFile casts a found index back to the enum, so both must stay in step.
constexpr std::array<std::string_view, kReactionSourceCount> kSourceNames{
    "bass",          "low mid",        "high mid",   "high", "loudness", "bass onset",
    "low mid onset", "high mid onset", "high onset", "beat", "bar",
};
// Closes each reaction's block; the parser trims trailing blanks before comparing, so "----- "
// also closes one.
constexpr std::string_view kBlockEnd = "-----";

// Joins the names with ", " ("bass, low mid, ..."), for the file's second header line and the
// message for an unknown source.
std::string SourceList() {
  std::string list;
  for (std::string_view name : kSourceNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// The shortest text with at most six decimals that reads back as `value`
// ("200", "-0,25"), so that the file stays as easy to read as it is typed.
std::string ShortText(float value) { return ShortestFixedText(value, 6); }

// Reads the next line after any comments as milliseconds; the negated range test also refuses NaN,
// which fails both comparisons: "-1" and "60001" fail, "0" and "60000" pass.
float ReadTime(LineReader& reader) {
  const std::string_view line = reader.SkipCommentHeader();
  const float ms = reader.ToFloat(line);
  if (!(ms >= 0.0f && ms <= kLongestReactionMs))
    reader.Fail(line, "is not a time from 0 to " + FixedText(kLongestReactionMs, 9, 0) + " ms");
  return ms;
}

}  // namespace

std::string_view ReactionSourceName(ReactionSource source) {
  return kSourceNames[static_cast<std::size_t>(source)];
}

std::string ReactionsFileName(int preset, std::string_view folder) {
  return PresetPrefix(folder) + std::to_string(preset) + ".react" + std::string(kTextFileEnding);
}

// Two "//" header lines, then for each reaction five lines in the order ParseReactionsFile reads
// them and the block end, all ended by CR LF; an empty list gives only the header. Each Param must
// index `borders`.
std::string FormatReactionsFile(const std::vector<Reaction>& reactions, const TScene1ParamBorders& borders) {
  std::string s;
  const auto line = [&s](std::string_view text) { s.append(text).append("\r\n"); };
  line(
      "// rv3 reactions of a preset to its music: parameter label, source, amount, attack (ms), release "
      "(ms)");
  line("// sources: " + SourceList());
  for (const Reaction& r : reactions) {
    line(borders[static_cast<std::size_t>(r.Param)].Label);
    line(ReactionSourceName(r.Source));
    line(ShortText(r.Amount));
    line(ShortText(r.AttackMs));
    line(ShortText(r.ReleaseMs));
    line(kBlockEnd);
  }
  return s;
}

std::vector<Reaction> ParseReactionsFile(std::string_view text, const std::string& fileName,
                                         const TScene1ParamBorders& borders) {
  LineReader reader(text, fileName);
  std::vector<Reaction> reactions;
  for (;;) {
    // An empty line at the end of the text ends the list; an empty line anywhere else is taken as
    // a label.
    const std::string_view label = reader.SkipCommentHeader();
    if (label.empty() && reader.Eof()) break;
    Reaction r;
    r.Param = -1;
    // The first parameter with that label wins, so duplicate labels in the borders always read as
    // the lower number.
    for (int p = 0; p < kParamCount && r.Param < 0; ++p)
      if (borders[static_cast<std::size_t>(p)].Label == label) r.Param = p;
    if (r.Param < 0) reader.Fail(label, "is not the label of a parameter in the borders file");
    const std::string_view source = reader.SkipCommentHeader();
    int s = 0;
    while (s < kReactionSourceCount && kSourceNames[static_cast<std::size_t>(s)] != source) ++s;
    if (s == kReactionSourceCount) reader.Fail(source, "is not a source (" + SourceList() + ")");
    r.Source = static_cast<ReactionSource>(s);
    r.Amount = reader.ToFloat(reader.SkipCommentHeader());
    r.AttackMs = ReadTime(reader);
    r.ReleaseMs = ReadTime(reader);
    const std::string_view end = reader.SkipCommentHeader();
    if (TrimRight(end) != kBlockEnd) reader.Fail(end, "is not the end of a reaction (-----)");
    // Two blocks for the same parameter and source are both kept, in file order.
    reactions.push_back(r);
  }
  return reactions;
}

int ReadReactionsFile(const std::string& file, const TScene1ParamBorders& borders,
                      std::vector<Reaction>& reactions) {
  // Cleared first, so a missing file, a failed read or a throwing parse all leave `reactions`
  // empty; a missing file is no error.
  reactions.clear();
  if (!FileExists(file)) return 0;
  std::string text;
  if (const int error = ReadTextFile(file, text); error != 0) return error;
  reactions = ParseReactionsFile(text, file, borders);
  return 0;
}

int WriteReactionsFile(const std::string& file, const std::vector<Reaction>& reactions,
                       const TScene1ParamBorders& borders) {
  return ReplaceFileWhole(file, FormatReactionsFile(reactions, borders));
}

}  // namespace rv3
