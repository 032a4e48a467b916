// Rewriting the window lines of a scene sequence file in place.
#include "scene/sequence_save.h"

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
constexpr int kLinesPerEntry = 9;
constexpr int kWindowStartField = 1;
constexpr int kWindowEndField = 2;

struct Line {
  std::size_t begin, end;  // the text without its line end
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
    lines.push_back({pos, end});
    pos = after;
  }
  return lines;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string Where(const std::string& fileName, std::size_t index) {
  return fileName + ", line " + std::to_string(index + 1);
}

}  // namespace

std::string WithEntryWindows(std::string_view text, const std::string& fileName,
                             const std::vector<TScene1SeqEntry>& entries) {
  const std::vector<Line> lines = SplitLines(text);
  std::size_t title = 0;
  while (title < lines.size() && text.substr(lines[title].begin, 2) == "//") ++title;
  const std::size_t first = title + 1 + kLinesBeforeEntries;

  // Every number that changes, in file order: (line, new value).
  std::vector<std::pair<std::size_t, uint32_t>> changes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const auto& [field, value] : {std::pair{kWindowStartField, entries[i].WindowStart},
                                       std::pair{kWindowEndField, entries[i].WindowEnd}}) {
      const std::size_t index = first + i * kLinesPerEntry + field;
      if (index >= lines.size())
        throw SequenceSaveError(Where(fileName, index) + ": the file ends before entry " + std::to_string(i) +
                                " (it holds fewer entries than the show)");
      const std::string_view line = text.substr(lines[index].begin, lines[index].end - lines[index].begin);
      int32_t stored = 0;
      if (!TryReadInt(line, stored))
        throw ConversionError(fileName, int(index + 1), std::string(line), "is not an integer");
      if (stored < 0 || uint32_t(stored) != value) changes.emplace_back(index, value);
    }
  }

  std::string out;
  out.reserve(text.size() + changes.size() * 4);
  std::size_t copied = 0;
  for (const auto& [index, value] : changes) {
    // The number between the line's leading and trailing blanks is replaced.
    std::size_t begin = lines[index].begin, end = lines[index].end;
    while (begin < end && IsSpaceOrTab(text[begin])) ++begin;
    while (end > begin && IsSpaceOrTab(text[end - 1])) --end;
    out.append(text.substr(copied, begin - copied));
    out += std::to_string(value);
    copied = end;
  }
  out.append(text.substr(copied));
  return out;
}

void SaveEntryWindows(const std::string& fileName, const std::vector<TScene1SeqEntry>& entries) {
  std::string text;
  if (const int code = ReadTextFile(fileName, text); code != 0)
    throw SequenceSaveError(fileName + ": cannot be read (" + std::strerror(code) + ")");
  const std::string saved = WithEntryWindows(text, fileName, entries);
  if (saved == text) return;

  // What a later run reads must be what the author sees.
  SceneSeqFile check;
  ParseSceneSeq(
      saved, fileName, [](const std::string&) {}, [](const std::string&) { return true; }, check);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i >= check.Entries.size() || check.Entries[i].WindowStart != entries[i].WindowStart ||
        check.Entries[i].WindowEnd != entries[i].WindowEnd)
      throw SequenceSaveError(fileName + ": entry " + std::to_string(i) +
                              " would not read back as saved; the file is left as it was");
  }
  if (const int code = ReplaceFileWhole(fileName, saved); code != 0)
    throw SequenceSaveError(fileName + ": cannot be written (" + std::strerror(code) +
                            "); the file is left as it was");
}

}  // namespace rv3
