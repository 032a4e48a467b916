// Writing the show's entries into a scene sequence file, block by block.
#include "scene/sequence_save.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "core/errors.h"
#include "platform/system/disk_sync.h"
#include "scene/number_text.h"
#include "scene/sequence_file.h"
#include "scene/text_lines.h"

namespace rv3 {

namespace {

// Lines after the title before the first entry: three settings, each below
// a line of its own, and the line above the entries.
constexpr int kLinesBeforeEntries = 7;
constexpr std::size_t kFieldsPerEntry = 8;
constexpr std::size_t kLinesPerEntry = kFieldsPerEntry + 1;  // and the separator
// Writing a block, or cutting one out, costs as much as rewriting every line
// of one: a kept block is always the cheaper match for an entry that stays.
constexpr int kBlockCost = int(kLinesPerEntry);

struct Line {
  std::size_t begin, end;  // the text without its line end
  std::size_t next;        // where the next line begins
};

// The lines as the loader reads them: split at LF, a CR before it belonging
// to the line end.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = text.find('\n', pos);
    std::size_t end = next == std::string_view::npos ? text.size() : next;
    const std::size_t after = next == std::string_view::npos ? text.size() : next + 1;
    if (end > pos && text[end - 1] == '\r') --end;
    lines.push_back({pos, end, after});
    pos = after;
  }
  return lines;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// An entry's eight fields in file order, each as a double (every field's
// value is exact in one).
using Fields = std::array<double, kFieldsPerEntry>;
constexpr std::array<bool, kFieldsPerEntry> kFloatField = {false, false, false, true,
                                                           false, false, true,  true};

Fields FieldsOf(const TScene1SeqEntry& e) {
  return {double(e.PresetIndex), double(e.WindowStart), double(e.WindowEnd), double(e.TimeFactor),
          double(e.TimeOffset),  double(e.TimeMod),     double(e.ModFreq),   double(e.ModAmp)};
}

int DifferentFields(const Fields& a, const Fields& b) {
  int n = 0;
  for (std::size_t f = 0; f < kFieldsPerEntry; ++f) n += a[f] != b[f];
  return n;
}

bool SameEntry(const TScene1SeqEntry& a, const TScene1SeqEntry& b) {
  return DifferentFields(FieldsOf(a), FieldsOf(b)) == 0;
}

// A float in the way `like` writes its number: as many decimals after the
// comma, when that reads back as the value; else the shortest text that does.
std::string FloatText(float value, std::string_view like) {
  const std::size_t comma = like.find(',');
  if (like.find_first_of("eE") == std::string_view::npos) {
    const int decimals = comma == std::string_view::npos ? 0 : int(like.size() - comma - 1);
    const std::string text = FixedText(value, 18, decimals);
    float back = 0;
    if (TryReadFloat(text, back) && back == value) return text;
  }
  return ShortestFixedText(value, 12);
}

std::string FieldText(std::size_t field, double value, std::string_view like) {
  if (kFloatField[field]) return FloatText(float(value), like);
  return std::to_string(static_cast<int64_t>(value));
}

// The file's blocks of entries as the loader finds them.
class Blocks {
 public:
  Blocks(std::string_view text, const std::string& fileName) : text_(text), lines_(SplitLines(text)) {
    std::size_t title = 0;
    while (title < lines_.size() && text.substr(lines_[title].begin, 2) == "//") ++title;
    first_ = title + 1 + kLinesBeforeEntries;
    SceneSeqFile file;
    try {
      ParseSceneSeq(
          text, fileName, [](const std::string&) {}, [](const std::string&) { return true; }, file);
    } catch (const SeqSettingError& e) {
      throw SequenceSaveError(fileName + ": " + e.what());
    }
    file_ = std::move(file.Entries);
    for (const TScene1SeqEntry& e : file_) entries_.push_back(FieldsOf(e));
    lineEnd_ = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  }

  std::size_t Count() const { return entries_.size(); }
  const std::vector<TScene1SeqEntry>& Entries() const { return file_; }
  // The line (counted from 0) where block `block` begins.
  std::size_t LineOf(std::size_t block) const { return first_ + block * kLinesPerEntry; }
  const Fields& Entry(std::size_t block) const { return entries_[block]; }
  // Where block `block` begins in the text; Count() gives where the entries end.
  std::size_t Begin(std::size_t block) const {
    const std::size_t line = first_ + block * kLinesPerEntry;
    return line < lines_.size() ? lines_[line].begin : text_.size();
  }
  bool HasLine(std::size_t block, std::size_t row) const {
    return first_ + block * kLinesPerEntry + row < lines_.size();
  }
  // Row `row` of a block (0 to 7 the fields, 8 the separator): the blanks
  // before its number, the number, the blanks after, and its line end.
  struct Row {
    std::string_view lead, number, trail, end;
  };
  Row RowOf(std::size_t block, std::size_t row) const {
    const Line& l = lines_[first_ + block * kLinesPerEntry + row];
    std::size_t begin = l.begin, end = l.end;
    while (begin < end && IsSpaceOrTab(text_[begin])) ++begin;
    while (end > begin && IsSpaceOrTab(text_[end - 1])) --end;
    return {text_.substr(l.begin, begin - l.begin), text_.substr(begin, end - begin),
            text_.substr(end, l.end - end), text_.substr(l.end, l.next - l.end)};
  }
  std::string_view LineEnd() const { return lineEnd_; }

 private:
  std::string_view text_;
  std::vector<Line> lines_;
  std::size_t first_ = 0;
  std::vector<TScene1SeqEntry> file_;
  std::vector<Fields> entries_;
  std::string_view lineEnd_;
};

// A block is kept for an entry whose preset or window changed (as the
// timeline changes them); an entry that differs in how its time runs is
// another entry, with a block of its own.
bool SameTiming(const Fields& a, const Fields& b) {
  return std::equal(a.begin() + 3, a.end(), b.begin() + 3);
}

// One step of turning the file's blocks into the show's entries.
struct Step {
  enum Kind { Keep, Cut, Write } kind;
  std::size_t block, entry;
};

// The steps that change the least, in file order. An unchanged entry keeps
// its block for nothing; a changed one keeps its own block for more than a
// written block costs, so that a new or deleted entry never has the blocks
// after it shift into each other's place (their separators say what each
// entry does), but for less than cutting and writing it.
constexpr int kNotKept = 4 * kBlockCost * (kMaxSeqEntries + 1);
int KeepCost(const Fields& block, const Fields& entry) {
  if (!SameTiming(block, entry)) return kNotKept;
  const int changed = DifferentFields(block, entry);
  return changed == 0 ? 0 : kBlockCost + 1 + changed;
}

std::vector<Step> Match(const Blocks& blocks, const std::vector<Fields>& entries) {
  const std::size_t n = blocks.Count(), m = entries.size();
  std::vector<int> cost((n + 1) * (m + 1));
  auto at = [m, &cost](std::size_t i, std::size_t j) -> int& { return cost[i * (m + 1) + j]; };
  for (std::size_t i = n + 1; i-- > 0;) {
    for (std::size_t j = m + 1; j-- > 0;) {
      if (i == n || j == m) {
        at(i, j) = kBlockCost * int((n - i) + (m - j));
        continue;
      }
      at(i, j) = std::min({KeepCost(blocks.Entry(i), entries[j]) + at(i + 1, j + 1),
                           kBlockCost + at(i + 1, j), kBlockCost + at(i, j + 1)});
    }
  }
  std::vector<Step> steps;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && at(i, j) == KeepCost(blocks.Entry(i), entries[j]) + at(i + 1, j + 1)) {
      steps.push_back({Step::Keep, i++, j++});
    } else if (i < n && at(i, j) == kBlockCost + at(i + 1, j)) {
      steps.push_back({Step::Cut, i++, j});
    } else {
      steps.push_back({Step::Write, i, j++});
    }
  }
  return steps;
}

// The file's block most like `entry` (ties: the nearest to `near`), whose
// style a new block takes.
std::size_t StyleBlock(const Blocks& blocks, const Fields& entry, std::size_t near) {
  std::size_t best = 0;
  auto distance = [near](std::size_t b) { return b > near ? b - near : near - b + 1; };
  // A block that differs only in its window (the original of a copy) comes
  // before one that shares a window with it.
  auto unlike = [&](std::size_t b) {
    Fields windowless = entry;
    windowless[1] = blocks.Entry(b)[1];
    windowless[2] = blocks.Entry(b)[2];
    return 3 * DifferentFields(blocks.Entry(b), windowless) + DifferentFields(blocks.Entry(b), entry);
  };
  for (std::size_t b = 1; b < blocks.Count(); ++b) {
    if (unlike(b) < unlike(best) || (unlike(b) == unlike(best) && distance(b) < distance(best))) best = b;
  }
  return best;
}

// A new block for `entry` in the style of block `style`: its rows where the
// number is the same, its blanks and line ends otherwise. The separator
// often says what its entry does: a duplicate (only the window differs)
// keeps it, another entry takes only its first word ("~~~~").
std::string NewBlock(const Blocks& blocks, const Fields& entry, std::size_t style) {
  const bool hasStyle = style < blocks.Count();
  const bool duplicate = hasStyle && [&] {
    Fields windowless = entry;
    windowless[1] = blocks.Entry(style)[1];
    windowless[2] = blocks.Entry(style)[2];
    return DifferentFields(windowless, blocks.Entry(style)) == 0;
  }();
  std::string out;
  for (std::size_t row = 0; row < kLinesPerEntry; ++row) {
    Blocks::Row like{"", "", "", blocks.LineEnd()};
    if (hasStyle && blocks.HasLine(style, row)) like = blocks.RowOf(style, row);
    if (like.end.empty()) like.end = blocks.LineEnd();  // the file's last line
    std::string number(like.number);
    if (row == kFieldsPerEntry) {
      if (!duplicate) number = number.substr(0, number.find_first_of(" \t"));
      if (number.empty()) number = "~~~~";
    } else if (like.number.empty() || blocks.Entry(style)[row] != entry[row]) {
      number = FieldText(row, entry[row], like.number);
    }
    out.append(like.lead);
    out += number;
    if (row < kFieldsPerEntry || duplicate) out.append(like.trail);
    out.append(like.end);
  }
  return out;
}

// Block `block` with the numbers that differ from `entry` rewritten in place.
std::string KeptBlock(std::string_view text, const Blocks& blocks, std::size_t block, const Fields& entry) {
  std::string out;
  std::size_t copied = blocks.Begin(block);
  for (std::size_t row = 0; row < kFieldsPerEntry; ++row) {
    if (blocks.Entry(block)[row] == entry[row]) continue;
    const Blocks::Row r = blocks.RowOf(block, row);
    const std::size_t begin = std::size_t(r.number.data() - text.data());
    out.append(text.substr(copied, begin - copied));
    out += FieldText(row, entry[row], r.number);
    copied = begin + r.number.size();
  }
  out.append(text.substr(copied, blocks.Begin(block + 1) - copied));
  return out;
}

}  // namespace

std::string WithSequenceEntries(std::string_view text, const std::string& fileName,
                                const std::vector<TScene1SeqEntry>& entries) {
  if (entries.empty())
    throw SequenceSaveError(fileName + ": a show without entries does not load; it is not saved");
  if (entries.size() > kMaxSeqEntries)
    throw SequenceSaveError(fileName + ": a show holds at most " + std::to_string(kMaxSeqEntries) +
                            " entries");
  const Blocks blocks(text, fileName);
  std::vector<Fields> wanted;
  for (const TScene1SeqEntry& e : entries) wanted.push_back(FieldsOf(e));

  std::string out(text.substr(0, blocks.Begin(0)));
  for (const Step& step : Match(blocks, wanted)) {
    if (step.kind == Step::Keep) {
      out += KeptBlock(text, blocks, step.block, wanted[step.entry]);
    } else if (step.kind == Step::Write) {
      if (!out.empty() && out.back() != '\n') out.append(blocks.LineEnd());  // after a last line without one
      out += NewBlock(blocks, wanted[step.entry], StyleBlock(blocks, wanted[step.entry], step.block));
    }
  }
  out.append(text.substr(blocks.Begin(blocks.Count())));  // what the loader does not read

  // What a later run reads must be what the author sees.
  SceneSeqFile check;
  ParseSceneSeq(
      out, fileName, [](const std::string&) {}, [](const std::string&) { return true; }, check);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i >= check.Entries.size() || !SameEntry(check.Entries[i], entries[i]))
      throw SequenceSaveError(fileName + ": entry " + std::to_string(i) +
                              " would not read back as saved; the file is left as it was");
  }
  if (check.Entries.size() != entries.size())
    throw SequenceSaveError(fileName + ": the file would hold " + std::to_string(check.Entries.size()) +
                            " entries, not " + std::to_string(entries.size()) + "; it is left as it was");
  return out;
}

namespace {

std::string ReadSequenceFile(const std::string& fileName) {
  std::string text;
  if (const int code = ReadTextFile(fileName, text); code != 0)
    throw SequenceSaveError(fileName + ": cannot be read (" + std::strerror(code) + ")");
  return text;
}

void Replace(const std::string& fileName, const std::string& text, const std::string& saved) {
  if (saved == text) return;
  if (const int code = ReplaceFileWhole(fileName, saved); code != 0)
    throw SequenceSaveError(fileName + ": cannot be written (" + std::strerror(code) +
                            "); the file is left as it was");
}

}  // namespace

void SaveSequenceEntries(const std::string& fileName, const std::vector<TScene1SeqEntry>& entries) {
  const std::string text = ReadSequenceFile(fileName);
  Replace(fileName, text, WithSequenceEntries(text, fileName, entries));
}

void SaveEntryWindows(const std::string& fileName, const std::vector<TScene1SeqEntry>& entries) {
  const std::string text = ReadSequenceFile(fileName);
  const Blocks blocks(text, fileName);
  std::vector<TScene1SeqEntry> windows = blocks.Entries();
  if (windows.size() < entries.size())
    throw SequenceSaveError(fileName + ", line " + std::to_string(blocks.LineOf(windows.size()) + 1) +
                            ": the file ends before entry " + std::to_string(windows.size()) +
                            " (it holds fewer entries than the show)");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    windows[i].WindowStart = entries[i].WindowStart;
    windows[i].WindowEnd = entries[i].WindowEnd;
  }
  Replace(fileName, text, WithSequenceEntries(text, fileName, windows));
}

}  // namespace rv3
