// Adding, duplicating and deleting sequence entries.
#include "tweak/timeline_entry_edits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rv3 {

namespace {

// The file's windows are non-negative 32-bit integers.
constexpr int64_t kLatestMs = std::numeric_limits<int32_t>::max();

// Refusal keeps a copy of the old sequence and leaves Selected, Inserted and Removed at -1, so
// IndexAfter maps every index to itself.
EntryEdit Unchanged(const std::vector<TScene1SeqEntry>& entries, std::string why) {
  EntryEdit edit;
  edit.Entries = entries;
  edit.Refused = std::move(why);
  return edit;
}

// Also turns away the -1 that callers pass for "no entry".
bool Valid(const std::vector<TScene1SeqEntry>& entries, int entry) {
  return entry >= 0 && entry < int(entries.size());
}

}  // namespace

EntryEdit AddEntry(const std::vector<TScene1SeqEntry>& entries, uint8_t preset, double atMs,
                   const TimelineBeats& beats, SnapMode mode, uint32_t lengthMs) {
  // The limit is checked before anything is built, so a refused add hands back the sequence
  // untouched.
  if (entries.size() >= size_t(kMaxSeqEntries))
    return Unchanged(entries, "a show holds at most " + std::to_string(kMaxSeqEntries) + " entries");
  // The show's last usable millisecond: a length of 0 becomes 1 so a start of 0 stays possible,
  // and a length past the file's 32-bit windows is cut to kLatestMs.
  const int64_t last = std::clamp<int64_t>(int64_t(lengthMs), 1, kLatestMs);
  // The start stays at least one millisecond before the end. For example, with lengthMs 10000 and
  // a snapped time of 12000, the start is 9999.
  const int64_t start = std::min<int64_t>(SnapTime(atMs, beats, mode), last - 1);
  // A bar from a bar line ends on the next one: the end snaps to a beat
  // rather than adding a rounded bar length.
  const int64_t bar = HasTempo(beats)
                          ? int64_t(SnapTime(double(start) + BarMs(beats), beats,
                                             mode == SnapMode::Free ? SnapMode::Free : SnapMode::Beat))
                          : start + kNewEntryWithoutTempoMs;
  // The end is at least one millisecond after the start and no later than the show's end; the max
  // keeps clamp's low bound below its high one. Without a tempo, a start of 9000 gives bar 13000,
  // which is cut to 10000.
  const int64_t end = std::clamp<int64_t>(bar, start + 1, std::max(last, start + 1));
  TScene1SeqEntry added;
  added.PresetIndex = preset;
  added.WindowStart = uint32_t(start);
  added.WindowEnd = uint32_t(end);
  // The entry's remaining fields come from TScene1SeqEntry's own defaults.
  added.TimeFactor = 1;
  EntryEdit edit;
  edit.Entries = entries;
  edit.Entries.push_back(added);
  // Appended last, so each old index stays below Inserted, and IndexAfter leaves every old index
  // where it was.
  edit.Selected = edit.Inserted = int(edit.Entries.size()) - 1;
  return edit;
}

EntryEdit DuplicateEntry(const std::vector<TScene1SeqEntry>& entries, int entry, uint32_t lengthMs) {
  if (!Valid(entries, entry)) return Unchanged(entries, "no entry is selected");
  if (entries.size() >= size_t(kMaxSeqEntries))
    return Unchanged(entries, "a show holds at most " + std::to_string(kMaxSeqEntries) + " entries");
  const TScene1SeqEntry& original = entries[size_t(entry)];
  // A window whose end lies before its start counts as zero long.
  const int64_t span = int64_t(std::max(original.WindowStart, original.WindowEnd)) - original.WindowStart;
  // From the original's end, moved back only as far as keeps the copy inside
  // the show (never before the original's start).
  const int64_t latestStart = std::max<int64_t>(int64_t(lengthMs) - span, original.WindowStart);
  // For an original at 1000–3000 (span 2000) in a 4000 ms show, latestStart is 2000 and the copy
  // runs 2000–4000. In a 2500 ms show, latestStart is 1000 and the copy sits over the original.
  // The kLatestMs - span bound keeps start + span inside 32 bits.
  const int64_t start = std::min<int64_t>({int64_t(original.WindowEnd), latestStart, kLatestMs - span});
  TScene1SeqEntry copy = original;
  copy.WindowStart = uint32_t(start);
  copy.WindowEnd = uint32_t(start + span);
  EntryEdit edit;
  edit.Entries = entries;
  // The entries after the original each shift up by one, which IndexAfter reproduces for indices
  // at or past Inserted.
  edit.Entries.insert(edit.Entries.begin() + entry + 1, copy);
  edit.Selected = edit.Inserted = entry + 1;
  return edit;
}

EntryEdit DeleteEntry(const std::vector<TScene1SeqEntry>& entries, int entry) {
  if (!Valid(entries, entry)) return Unchanged(entries, "no entry is selected");
  // Checked only after the index is known to be valid.
  if (entries.size() == 1) return Unchanged(entries, "a show needs at least one entry");
  EntryEdit edit;
  edit.Entries = entries;
  edit.Entries.erase(edit.Entries.begin() + entry);
  edit.Removed = entry;
  // The entry that moved into the deleted one's place, or the new last entry when the last was
  // deleted. Deleting index 2 of three gives Selected 1.
  edit.Selected = std::min(entry, int(edit.Entries.size()) - 1);
  return edit;
}

int IndexAfter(const EntryEdit& edit, int index) {
  // A negative index, meaning none, passes through unchanged.
  if (index < 0) return index;
  // With Removed 1: index 0 stays 0, 1 becomes -1, and 2 becomes 1.
  if (edit.Removed >= 0) return index == edit.Removed ? -1 : index > edit.Removed ? index - 1 : index;
  // With Inserted 2: index 1 stays 1 and index 2 becomes 3. A refused edit has both fields at -1,
  // so every index falls through unchanged.
  if (edit.Inserted >= 0 && index >= edit.Inserted) return index + 1;
  return index;
}

}  // namespace rv3
